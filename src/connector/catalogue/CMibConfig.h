// The records of the catalogue document, and the writers of their lists.
#pragma once

#include <cstdint>

#include "Corvane/containers/PUniqueT.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"
#include "connector/catalogue/CMibTaggedType.h"

class EXMLGenElement;

// What a record asks the shop to do.
enum class MibCommand : uint32_t {
    AddOrUpdate = 0,
    Delete = 3,
};

// One record of a list: a product, a user, a sales representative or a discount grid. Built from
// the host's record, written once, destroyed.
class CMibConfig {
public:
    explicit CMibConfig(uint32_t command) : command_(command) {}
    CMibConfig(const CMibConfig&) = default;
    CMibConfig& operator=(const CMibConfig&) = default;
    virtual ~CMibConfig() = default;

    // The local files to pack with the document (case-insensitive, sorted); none by default.
    virtual PUniqueT<Chaine> GetAttachedFiles() const { return {}; }
    // Writes the record as a new child of the open list element; returns the list element.
    // Throws what the writer throws.
    virtual EXMLGenElement* Write(EXMLGenElement* list) = 0;

    uint32_t GetCommand() const { return command_; }
    bool IsDeletion() const { return command_ == static_cast<uint32_t>(MibCommand::Delete); }

    // After the record's own fields: a child per set extra field, in name order; nothing for a
    // deletion.
    void WriteExtraFields(EXMLGenElement* record);

protected:
    FDictionnary<CMibTaggedChaine>& ExtraFields() { return extraFields_; }

private:
    uint32_t command_;
    FDictionnary<CMibTaggedChaine> extraFields_;
};

// The writer of one family's list element under the document's root.
class CMibConfigs {
public:
    CMibConfigs(const Chaine& elementName, uint32_t command)
        : elementName_(elementName), command_(command) {}
    CMibConfigs(const CMibConfigs&) = delete;
    CMibConfigs& operator=(const CMibConfigs&) = delete;
    virtual ~CMibConfigs() = default;

    // Opens the list element under `parent` with its attributes; returns it.
    virtual EXMLGenElement* OpenList(EXMLGenElement* parent) = 0;

    // The list element := parent's child of the element name, with "version" = 1 and "command".
    EXMLGenElement* OpenElement(EXMLGenElement* parent);
    // Writes the list element's end tag and forgets it.
    void CloseList();
    // record->Write(the open list element).
    void WriteItem(CMibConfig* record);

    const Chaine& GetElementName() const { return elementName_; }
    uint32_t GetCommand() const { return command_; }
    EXMLGenElement* GetListElement() const { return list_; }

private:
    Chaine elementName_;
    uint32_t command_;
    EXMLGenElement* list_ = nullptr;
};
