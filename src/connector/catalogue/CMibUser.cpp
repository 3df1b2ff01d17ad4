#include "connector/catalogue/CMibUser.h"

#include <cstddef>

#include "Corvane/values/EVariant.h"
#include "connector/catalogue/CMibFieldTable.h"
#include "connector/catalogue/CMibRecordReader.h"
#include "xml/EXMLGenElement.h"

namespace {

using UserRow = CMibFieldRow<CMibUser>;
using SalesRepRow = CMibFieldRow<CMibSalesRep>;

}  // namespace

// The plain fields, in the order of the document; the addresses and the categories come between
// the groups.
struct CMibUser::Fields {
    static inline const UserRow kBeforeAddress[] = {
        {NMA_USER_FIRST_NAME, MIB_FIELD_PLACE(NMAUser, firstName), &CMibUser::firstName_,
         "firstname"},
        {NMA_USER_LAST_NAME, MIB_FIELD_PLACE(NMAUser, lastName), &CMibUser::lastName_, "lastname"},
        {NMA_USER_PASSWORD, MIB_FIELD_PLACE(NMAUser, password), &CMibUser::password_, "password"},
        {NMA_USER_COMPANY, MIB_FIELD_PLACE(NMAUser, company), &CMibUser::company_, "company"},
    };
    static inline const UserRow kBeforeBillAddress[] = {
        {NMA_USER_PHONE, MIB_FIELD_PLACE(NMAUser, phone), &CMibUser::phone_, "phone"},
        {NMA_USER_FAX, MIB_FIELD_PLACE(NMAUser, fax), &CMibUser::fax_, "fax"},
    };
    static inline const UserRow kBeforeCategories[] = {
        {NMA_USER_REMOVE_FROM_NEWSLETTER, MIB_FIELD_PLACE(NMAUser, removeFromNewsletter),
         &CMibUser::removeFromNewsletter_, "removefromnewsletter"},
        {NMA_USER_COMMENT, MIB_FIELD_PLACE(NMAUser, comment), &CMibUser::comment_, "comment"},
    };
    static inline const UserRow kAfterCategories[] = {
        {NMA_USER_ITEM_STATE, MIB_FIELD_PLACE(NMAUser, itemState), &CMibUser::itemState_,
         "itemstate"},
        {NMA_USER_ITEM_COMMENT, MIB_FIELD_PLACE(NMAUser, itemComment), &CMibUser::itemComment_,
         "itemcomment"},
        {NMA_USER_LANG_ID, MIB_FIELD_PLACE(NMAUser, langId), &CMibUser::langId_, "langid"},
        {NMA_USER_VAT_NUMBER, MIB_FIELD_PLACE(NMAUser, vatNumber), &CMibUser::vatNumber_,
         "vatnumber"},
        {NMA_USER_PRICE_IDX, MIB_FIELD_PLACE(NMAUser, priceIdx), &CMibUser::priceIdx_, "priceidx"},
        {NMA_USER_DISCOUNT, MIB_FIELD_PLACE(NMAUser, discount), &CMibUser::discount_, "discount"},
        {NMA_USER_CUSTOMER_ACCOUNT, MIB_FIELD_PLACE(NMAUser, customerAccount),
         &CMibUser::customerAccount_, "customeraccount"},
        {NMA_USER_SALES_REP_CODE, MIB_FIELD_PLACE(NMAUser, salesRepCode), &CMibUser::salesRepCode_,
         "salesrepcode"},
        {NMA_USER_DISCOUNT_GRID_CODE, MIB_FIELD_PLACE(NMAUser, discountGridCode),
         &CMibUser::discountGridCode_, "discountgridcode"},
        {NMA_USER_ACCOUNT_CODE, MIB_FIELD_PLACE(NMAUser, accountCode), &CMibUser::accountCode_,
         "nuvtierscode"},
        {NMA_USER_CUSTOMER_ID, MIB_FIELD_PLACE(NMAUser, customerId), &CMibUser::customerId_,
         "nuvcustomerid"},
        {NMA_USER_MOBILE_PHONE, MIB_FIELD_PLACE(NMAUser, mobilePhone), &CMibUser::mobilePhone_,
         "nuvmobilephone"},
    };

    static constexpr CMibAddress::Bits kAddressBits{NMA_USER_ADDRESS, NMA_USER_CITY, NMA_USER_STATE,
                                                    NMA_USER_ZIP_CODE, NMA_USER_COUNTRY};
    static constexpr CMibAddress::Bits kBillAddressBits{NMA_USER_BILL_ADDRESS, NMA_USER_BILL_CITY,
                                                        NMA_USER_BILL_STATE, NMA_USER_BILL_ZIP_CODE,
                                                        NMA_USER_BILL_COUNTRY};
};

struct CMibSalesRep::Fields {
    static inline const SalesRepRow kAll[] = {
        {NMA_SALESREP_FIRST_NAME, MIB_FIELD_PLACE(NMASalesRep, firstName),
         &CMibSalesRep::firstName_, "firstname"},
        {NMA_SALESREP_LAST_NAME, MIB_FIELD_PLACE(NMASalesRep, lastName), &CMibSalesRep::lastName_,
         "lastname"},
        {NMA_SALESREP_EMAIL, MIB_FIELD_PLACE(NMASalesRep, email), &CMibSalesRep::email_, "email"},
        {NMA_SALESREP_PASSWORD, MIB_FIELD_PLACE(NMASalesRep, password), &CMibSalesRep::password_,
         "password"},
    };
};

// ---- Users

CMibUser::CMibUser(const Chaine& email, uint32_t command) : CMibConfig(command), email_(email) {}

CMibUser::CMibUser(const NMAUser* user, uint32_t command) : CMibConfig(command) {
    const CMibRecordReader reader(user, sizeof(NMAUser));
    reader.Read(MIB_FIELD_PLACE(NMAUser, email), email_);

    address_.Read(reader, offsetof(NMAUser, address), Fields::kAddressBits);
    billAddress_.Read(reader, offsetof(NMAUser, billAddress), Fields::kBillAddressBits);

    ReadFields<CMibUser>(reader, Fields::kBeforeAddress, *this);
    ReadFields<CMibUser>(reader, Fields::kBeforeBillAddress, *this);
    ReadFields<CMibUser>(reader, Fields::kBeforeCategories, *this);
    ReadFields<CMibUser>(reader, Fields::kAfterCategories, *this);

    for (uint32_t k = 0; k < kCategoryCount; ++k) {
        Chaine name;
        if (reader.IsSetField(NMA_USER_CATEGORY1 + k) &&
            reader.Read(offsetof(NMAUser, category) + k * sizeof(NMAUser::category[0]),
                        sizeof(NMAUser::category[0]), name)) {
            categories_.SetAt(k, CMibCategory(name, CMibCategory::kNoLanguage));
        }
    }
}

EXMLGenElement* CMibUser::Write(EXMLGenElement* list) {
    EXMLGenElement* user = AddRecordElement(list, "user", GetCommand(), "email", email_);
    if (IsDeletion()) return list;

    WriteFields<CMibUser>(user, Fields::kBeforeAddress, *this);
    address_.Write(user, Chaine());
    WriteFields<CMibUser>(user, Fields::kBeforeBillAddress, *this);
    billAddress_.Write(user, "bill");
    WriteFields<CMibUser>(user, Fields::kBeforeCategories, *this);
    categories_.Write(user);
    WriteFields<CMibUser>(user, Fields::kAfterCategories, *this);
    WriteExtraFields(user);
    return list;
}

// ---- Sales representatives

CMibSalesRep::CMibSalesRep(const Chaine& code, uint32_t command)
    : CMibConfig(command), code_(code) {}

CMibSalesRep::CMibSalesRep(const NMASalesRep* salesRep, uint32_t command) : CMibConfig(command) {
    const CMibRecordReader reader(salesRep, sizeof(NMASalesRep));
    reader.Read(MIB_FIELD_PLACE(NMASalesRep, code), code_);
    ReadFields<CMibSalesRep>(reader, Fields::kAll, *this);
}

EXMLGenElement* CMibSalesRep::Write(EXMLGenElement* list) {
    EXMLGenElement* salesRep = AddRecordElement(list, "salesrep", GetCommand(), "code", code_);
    if (IsDeletion()) return list;

    WriteFields<CMibSalesRep>(salesRep, Fields::kAll, *this);
    WriteExtraFields(salesRep);
    return list;
}
