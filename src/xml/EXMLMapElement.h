// The filter that fills a record's element tree from each element that a path finds.
#pragma once

#include <cstdint>
#include <vector>

#include "Corvane/text/Chaine.h"
#include "xml/EXMLCursor.h"
#include "xml/EXMLElement.h"
#include "xml/EXMLParserFilter.h"

// While an element that matches the path is read, copies it and its subtree into the target
// tree, and fires when that element closes: each firing leaves the target with the values of
// exactly one matching element, every value first cleared. Without kAddMissing only the
// attributes and children that the target already has are filled, repeated children in order,
// and the rest of the document is left out; the target's structure never changes.
class EXMLMapElement : public EXMLParserFilter {
public:
    // The flags, which combine.
    static constexpr uint32_t kAddMissing = 1;  // Attributes and children the target lacks.
    static constexpr uint32_t kNeverFire = 2;   // Copies, but is never handed out.
    static constexpr uint32_t kReuseFirst = 4;  // Repeated children all fill the first.

    // A path made only of runs of elements matches every element that starts outside a copied
    // subtree. `target` belongs to the caller, unless ownership is taken (SetOwnsTarget); it is
    // not null unless owned.
    EXMLMapElement(const EXMLParserTemplateStack& path, EXMLElement* target, uint32_t flags);
    EXMLMapElement(const EXMLMapElement&) = delete;
    EXMLMapElement& operator=(const EXMLMapElement&) = delete;
    // Deletes the target when it owns it.
    ~EXMLMapElement() override;

    bool Accept(uint32_t event, const ElementStack& stack) override;
    // Whether an element that matches the path starts a copy. True.
    virtual bool Begin(uint32_t event, const ElementStack& stack);
    // Whether a copied element fires when it closes. True.
    virtual bool Complete();
    // The tree that an owning filter copies each element into; the caller owns it.
    virtual EXMLElement* CreateElement(const Chaine& name);
    // Accepts null.
    virtual void DeleteElement(EXMLElement* element);

    // The tree being filled, or filled by the last firing. Valid until the next element that
    // matches starts when the filter owns it.
    EXMLElement* GetTarget() const { return target_; }

    // Once set, each matching element is copied into a tree of its own, from CreateElement, that
    // replaces and deletes the one before; the target given to the constructor is then owned too.
    void SetOwnsTarget(bool owns) { ownsTarget_ = owns; }
    bool GetOwnsTarget() const { return ownsTarget_; }

private:
    void BeginCopy(const EXMLData& element);
    void BeginChild(const EXMLData& element);

    EXMLElement* target_;
    uint32_t flags_;
    // One per open element of the subtree being copied that has a place in the target; empty
    // between copies.
    std::vector<EXMLCursor> cursors_;
    // How many open elements of the subtree have no place in the target: the first one and all
    // that it holds, since nothing under it can have a place either. Nothing is copied from them.
    uint32_t leftOut_ = 0;
    bool ownsTarget_ = false;
};
