// A line of a downloaded order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "connector/orders/CMibOrderFields.h"
#include "connector/orders/CMibVarPersos.h"

class EXMLElement;
struct NMAOrderLine;
struct NMAVarPerso;

// The line's fields, bound to the "item" element that the parser fills; the line stays in place
// while it is bound. The parser writes the texts into read buffers of the line's own, which a
// copy does not share, and FixUp copies them into the texts.
class CMibItem {
public:
    // A name and a value that the shop attaches to a line: its custom field and its options.
    class COption {
    public:
        // The limits of the texts, terminator included.
        static constexpr uint16_t kNameLimit = 101;
        static constexpr uint16_t kValueLimit = 151;

        // Empty name and value.
        COption() = default;
        // Shares the texts; the copy is not bound.
        COption(const COption&) = default;
        COption& operator=(const COption&) = default;
        virtual ~COption() = default;

        // Empty name and value.
        void Clear();
        // Binds the values of the children of `item` named by the base and "name" or "value":
        // the base is `baseName` for index 0, else `baseName` followed by the index's digit.
        void Bind(EXMLElement& item, const Chaine& baseName, uint32_t index);
        // Takes both texts that the parser wrote; the buffers stay bound.
        void FixUp();

        const Chaine& GetName() const { return name_; }
        const Chaine& GetValue() const { return value_; }

    private:
        static constexpr size_t kNameBuffer = 0;
        static constexpr size_t kValueBuffer = 1;

        Chaine name_;
        Chaine value_;
        orderfields::ReadBuffers<2> read_;
    };

    // The options of a line, after its custom field.
    static constexpr uint32_t kOptionCount = 2;

    // An empty line.
    CMibItem() = default;
    // Copies the numbers, the options and the variables; shares the texts. The copy is not
    // bound.
    CMibItem(const CMibItem&) = default;
    CMibItem& operator=(const CMibItem&) = default;
    virtual ~CMibItem() = default;

    // Texts, options and variables empty, every number 0.
    void Clear();
    // Binds the fields to the attributes and children of `item`, and the variables to its
    // "nuvvarpersos" child.
    void Bind(EXMLElement& item);
    // After the line has been read: takes the texts that the parser wrote. The fields stay bound
    // for the next line.
    void FixUp();

    // Writes every field of `block` but its byte count.
    void CopyTo(NMAOrderLine* block) const;
    // The line's variable `index` (below GetVarPersos().GetCount()) into `block`.
    void CopyVarPersoTo(uint32_t index, NMAVarPerso* block) const;

    uint32_t GetId() const { return id_; }
    double GetQuantity() const { return quantity_; }
    CMibVarPersos& GetVarPersos() { return varPersos_; }
    const CMibVarPersos& GetVarPersos() const { return varPersos_; }

private:
    static constexpr uint32_t kTextCount = 3;
    static constexpr uint32_t kDoubleCount = 7;

    // The fields as the document names them.
    std::array<orderfields::Text, kTextCount> Texts();
    std::array<orderfields::Value<double>, kDoubleCount> Doubles();

    uint32_t id_ = 0;
    Chaine sku_;
    Chaine defaultSku_;
    Chaine name_;
    double quantity_ = 0;
    double price_ = 0;
    double grossPrice_ = 0;
    double discount_ = 0;
    double taxRate_ = 0;
    COption customField_;
    std::array<COption, kOptionCount> options_;
    double remise_ = 0;
    double ecoTax_ = 0;
    CMibVarPersos varPersos_;
    orderfields::ReadBuffers<kTextCount> read_;
};
