// A product of the host's catalogue, with its categories and prices, and the deletion of one.
#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "NUVMbAPI.h"
#include "connector/catalogue/CMibConfig.h"
#include "connector/catalogue/CMibList.h"
#include "connector/catalogue/CMibTaggedType.h"
#include "connector/pictures/CMibLocalImageRef.h"

class EXMLGenElement;

// A category that a product or a user belongs to: its name and language.
class CMibCategory {
public:
    // The language that a user's categories carry, which have none of their own, and that of a
    // category not yet given one.
    static constexpr uint32_t kNoLanguage = UINT32_MAX;

    CMibCategory() = default;
    CMibCategory(const Chaine& name, uint32_t langId) : name_(name), langId_(langId) {}

    const Chaine& GetName() const { return name_; }
    uint32_t GetLangId() const { return langId_; }

    // The child "category<number + 1>" of `record`, with "langid" (signed), "nuvcode" when the
    // code is set, and the name as its value. Throws what the writer throws.
    void Write(EXMLGenElement* record, uint32_t number, const CMibTaggedChaine& code) const;

private:
    Chaine name_;
    uint32_t langId_ = kNoLanguage;
};

// A record's categories, numbered from 0.
class CMibCategories : public CMibList<CMibCategory> {
public:
    // Each category in number order, without codes.
    void Write(EXMLGenElement* record) const;
    // Each category in number order, with the code of its number when `codes` has one.
    void WriteWithCodes(EXMLGenElement* record, const PTableau<CMibTaggedChaine>& codes) const;
};

// One of a product's prices and its tax mode.
class CMibPrice {
public:
    CMibPrice() = default;
    CMibPrice(double price, uint32_t taxMode) : price_(price), taxMode_(taxMode) {}

    double GetPrice() const { return price_; }
    uint32_t GetTaxMode() const { return taxMode_; }

    // The child "price<number + 1>" of `product` with the price, then "price<number + 1>taxmode"
    // with the tax mode (signed). Throws what the writer throws.
    void Write(EXMLGenElement* product, uint32_t number) const;

private:
    double price_ = 0.0;
    uint32_t taxMode_ = 0;
};

// A product's prices, numbered from 0.
class CMibPrices : public CMibList<CMibPrice> {
public:
    // Each price in number order.
    void Write(EXMLGenElement* product) const;
};

class CMibProduct : public CMibConfig {
public:
    static constexpr uint32_t kCategoryCount = 3;
    static constexpr uint32_t kPriceCount = 5;

    // Only the key and the name: no category, no price, no other field set.
    CMibProduct(const Chaine& sku, const Chaine& name, uint32_t command);
    // The host's record: the sku and the name whatever the mask, every other field only when its
    // bit is set, and each only when the record's byte count covers it whole. A picture handle of
    // 0, or one that names no live picture, is no picture. `product` must hold its byte count.
    CMibProduct(const NMAProduct* product, uint32_t command);
    ~CMibProduct() override = default;

    // The local files of the pictures that are set and whose files have a size above 0.
    PUniqueT<Chaine> GetAttachedFiles() const override;

    // The "product" element. Its pictures are named by their entries in the archive when the
    // document is written into the archive's data stream, which is then handed their files (a
    // picture that the library prepared is packed at once). Throws what the writer or the
    // archiver throws; the element is complete by then.
    EXMLGenElement* Write(EXMLGenElement* list) override;

    const Chaine& GetSku() const { return sku_; }
    const Chaine& GetName() const { return name_; }

private:
    struct Fields;

    // Whether the picture goes with the product: set, with a file whose size is known and above 0.
    static bool IsSent(const CMibTaggedImageRef& picture);
    // The pictures' elements, each named as the archive will hold it.
    void WritePictures(EXMLGenElement* product) const;
    // The pictures handed to the archive's stream, when the document is written there.
    void AttachPictures(EXMLGenElement* product) const;

    Chaine name_;
    Chaine sku_;
    CMibCategories categories_;
    CMibTaggedChaine shortDescription_;
    CMibTaggedChaine longDescription_;
    CMibTaggedBool onSale_;
    CMibTaggedLong quantityInStock_;
    CMibTaggedLong quantityReorder_;
    CMibTaggedBool show4OutOfStock_;
    CMibTaggedBool show4OutOfStockOnly_;
    CMibTaggedBool sell4OutOfStock_;
    CMibTaggedByte stockScenario_;
    CMibTaggedBool showDaysToShip_;
    CMibTaggedBool showInStockNote_;
    CMibTaggedBool showStockLevel_;
    CMibTaggedDouble weight_;
    CMibTaggedDouble height_;
    CMibTaggedDouble width_;
    CMibTaggedDouble length_;
    CMibTaggedDouble handlingSurcharge1st_;
    CMibTaggedDouble handlingSurchargeOthers_;
    CMibTaggedDouble taxRate_;
    CMibPrices prices_;
    CMibTaggedLangID langId_;
    CMibTaggedImageRef imageBig_;
    CMibTaggedImageRef imageSmall_;
    CMibTaggedULong position_;
    CMibTaggedULong itemState_;
    CMibTaggedChaine itemComment_;
    CMibTaggedLong daysToShipping_;
    CMibTaggedChaine discountGridCode_;
    PTableau<CMibTaggedChaine> categoryCodes_;
    CMibTaggedChaine brand_;
    CMibTaggedDouble shipPrice_;
    CMibTaggedDouble ecoTaxTF_;
    CMibTaggedDouble ecoTaxTI_;
};

// The deletion of a product: its sku alone, with the delete command.
class CMibDeleteProduct : public CMibProduct {
public:
    explicit CMibDeleteProduct(const Chaine& sku)
        : CMibProduct(sku, Chaine(), static_cast<uint32_t>(MibCommand::Delete)) {}
};
