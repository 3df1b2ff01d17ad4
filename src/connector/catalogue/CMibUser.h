// The shop's customer accounts (users) and sales representatives, and the deletion of each.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "NUVMbAPI.h"
#include "connector/catalogue/CMibAddress.h"
#include "connector/catalogue/CMibConfig.h"
#include "connector/catalogue/CMibProduct.h"
#include "connector/catalogue/CMibTaggedType.h"

class EXMLGenElement;

class CMibUser : public CMibConfig {
public:
    static constexpr uint32_t kCategoryCount = 4;

    // The key alone: no field set, no address, no category.
    CMibUser(const Chaine& email, uint32_t command);
    // The host's record: the e-mail whatever the mask, every other field only when its bit is
    // set, and each only when the record's byte count covers it whole. `user` must hold its byte
    // count.
    CMibUser(const NMAUser* user, uint32_t command);
    ~CMibUser() override = default;

    // The "user" element. Throws what the writer throws.
    EXMLGenElement* Write(EXMLGenElement* list) override;

    const Chaine& GetEmail() const { return email_; }

private:
    struct Fields;

    Chaine email_;
    CMibTaggedChaine firstName_;
    CMibTaggedChaine lastName_;
    CMibTaggedChaine password_;
    CMibTaggedChaine company_;
    CMibAddress address_;
    CMibTaggedChaine phone_;
    CMibTaggedChaine fax_;
    CMibAddress billAddress_;
    CMibTaggedBool removeFromNewsletter_;
    CMibTaggedChaine comment_;
    CMibCategories categories_;
    CMibTaggedULong itemState_;
    CMibTaggedChaine itemComment_;
    CMibTaggedLangID langId_;
    CMibTaggedChaine vatNumber_;
    CMibTaggedLong priceIdx_;
    CMibTaggedDouble discount_;
    CMibTaggedBool customerAccount_;
    CMibTaggedChaine salesRepCode_;
    CMibTaggedChaine discountGridCode_;
    CMibTaggedChaine accountCode_;
    CMibTaggedChaine mobilePhone_;
    CMibTaggedChaine customerId_;
};

// The deletion of a user: the e-mail alone, with the delete command.
class CMibDeleteUser : public CMibUser {
public:
    explicit CMibDeleteUser(const Chaine& email)
        : CMibUser(email, static_cast<uint32_t>(MibCommand::Delete)) {}
};

class CMibSalesRep : public CMibConfig {
public:
    // The key alone: no field set.
    CMibSalesRep(const Chaine& code, uint32_t command);
    // The host's record: the code whatever the mask, every other field only when its bit is set,
    // and each only when the record's byte count covers it whole. `salesRep` must hold its byte
    // count.
    CMibSalesRep(const NMASalesRep* salesRep, uint32_t command);
    ~CMibSalesRep() override = default;

    // The "salesrep" element. Throws what the writer throws.
    EXMLGenElement* Write(EXMLGenElement* list) override;

    const Chaine& GetCode() const { return code_; }

private:
    struct Fields;

    Chaine code_;
    CMibTaggedChaine firstName_;
    CMibTaggedChaine lastName_;
    CMibTaggedChaine email_;
    CMibTaggedChaine password_;
};

// The deletion of a sales representative: the code alone, with the delete command.
class CMibDeleteSalesRep : public CMibSalesRep {
public:
    explicit CMibDeleteSalesRep(const Chaine& code)
        : CMibSalesRep(code, static_cast<uint32_t>(MibCommand::Delete)) {}
};
