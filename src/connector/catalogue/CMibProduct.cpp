/*
 * Turns a host's product record into tagged members and writes them as a "product" element,
 * packing the pictures when the output stream is an archive. The constructor copies what the mask
 * and the byte count allow, and resolves picture handles to local files. Write then goes through
 * the same field tables, with the categories, prices and pictures in their places between them.
 * Pictures take two passes: their names go into the document first, and their files go to the
 * archive once the product's other content is written.
 */
#include "connector/catalogue/CMibProduct.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "Corvane/values/EVariant.h"
#include "connector/catalogue/CMibFieldTable.h"
#include "connector/catalogue/CMibRecordReader.h"
#include "connector/catalogue/CMibUser.h"
#include "connector/catalogue/CMibZipDataOStream.h"
#include "connector/pictures/CMibImage.h"
#include "xml/EXMLGenElement.h"

namespace {

using Row = CMibFieldRow<CMibProduct>;

// The element of entry `number` among those that count from 1: `stem`, the number, `suffix`.
Chaine NumberedName(const char* stem, uint32_t number, const char* suffix = "") {
    // Entry 0 is "category1" for the stem "category"; entry 1 with the stem "price" and the suffix
    // "taxmode" is "price2taxmode".
    return Chaine(stem).Append(Chaine().SetUInt(number + 1).View()).Append(suffix);
}

// The elements of entries 0 to Count - 1, made once.
template <uint32_t Count>
class NumberedNames {
public:
    explicit NumberedNames(const char* stem, const char* suffix = "") {
        for (uint32_t i = 0; i < Count; ++i) names_[i] = NumberedName(stem, i, suffix);
    }
    // Does not check the range: the caller keeps `number` below Count and uses NumberedName for
    // anything larger.
    const Chaine& operator[](uint32_t number) const { return names_[number]; }

private:
    std::array<Chaine, Count> names_;
};

}  // namespace

// The plain fields, in the order of the document; the categories, the prices and the pictures
// have rows of their own.
struct CMibProduct::Fields {
    // Between the categories and the prices.
    static inline const Row kBeforePrices[] = {
        {NMA_PRODUCT_SHORT_DESCRIPTION, MIB_FIELD_PLACE(NMAProduct, shortDescription),
         &CMibProduct::shortDescription_, "shortdescription"},
        {NMA_PRODUCT_LONG_DESCRIPTION, MIB_FIELD_PLACE(NMAProduct, longDescription),
         &CMibProduct::longDescription_, "longdescription", MibTextForm::RtfAsText},
        {NMA_PRODUCT_ON_SALE, MIB_FIELD_PLACE(NMAProduct, onSale), &CMibProduct::onSale_, "onsale"},
        {NMA_PRODUCT_QUANTITY_IN_STOCK, MIB_FIELD_PLACE(NMAProduct, quantityInStock),
         &CMibProduct::quantityInStock_, "quantityinstock"},
        {NMA_PRODUCT_QUANTITY_REORDER, MIB_FIELD_PLACE(NMAProduct, quantityReorder),
         &CMibProduct::quantityReorder_, "quantityreorder"},
        {NMA_PRODUCT_SHOW_OUT_OF_STOCK, MIB_FIELD_PLACE(NMAProduct, show4OutOfStock),
         &CMibProduct::show4OutOfStock_, "show4outofstock"},
        {NMA_PRODUCT_SHOW_OUT_OF_STOCK_ONLY, MIB_FIELD_PLACE(NMAProduct, show4OutOfStockOnly),
         &CMibProduct::show4OutOfStockOnly_, "show4outofstockonly"},
        {NMA_PRODUCT_SELL_OUT_OF_STOCK, MIB_FIELD_PLACE(NMAProduct, sell4OutOfStock),
         &CMibProduct::sell4OutOfStock_, "sell4outofstock"},
        {NMA_PRODUCT_STOCK_SCENARIO, MIB_FIELD_PLACE(NMAProduct, stockScenario),
         &CMibProduct::stockScenario_, "stockscenario"},
        {NMA_PRODUCT_SHOW_DAYS_TO_SHIP, MIB_FIELD_PLACE(NMAProduct, showDaysToShip),
         &CMibProduct::showDaysToShip_, "showdaystoship"},
        {NMA_PRODUCT_SHOW_IN_STOCK_NOTE, MIB_FIELD_PLACE(NMAProduct, showInStockNote),
         &CMibProduct::showInStockNote_, "showinstocknote"},
        {NMA_PRODUCT_SHOW_STOCK_LEVEL, MIB_FIELD_PLACE(NMAProduct, showStockLevel),
         &CMibProduct::showStockLevel_, "showstocklevel"},
        {NMA_PRODUCT_WEIGHT, MIB_FIELD_PLACE(NMAProduct, weight), &CMibProduct::weight_, "weight"},
        {NMA_PRODUCT_HEIGHT, MIB_FIELD_PLACE(NMAProduct, height), &CMibProduct::height_,
         "dimensionheight"},
        {NMA_PRODUCT_WIDTH, MIB_FIELD_PLACE(NMAProduct, width), &CMibProduct::width_,
         "dimensionwidth"},
        {NMA_PRODUCT_LENGTH, MIB_FIELD_PLACE(NMAProduct, length), &CMibProduct::length_,
         "dimensionlength"},
        {NMA_PRODUCT_HANDLING_SURCHARGE_1ST, MIB_FIELD_PLACE(NMAProduct, handlingSurcharge1st),
         &CMibProduct::handlingSurcharge1st_, "handlingsurcharge1st"},
        {NMA_PRODUCT_HANDLING_SURCHARGE_OTHERS,
         MIB_FIELD_PLACE(NMAProduct, handlingSurchargeOthers),
         &CMibProduct::handlingSurchargeOthers_, "handlingsurchargeothers"},
        {NMA_PRODUCT_TAX_RATE, MIB_FIELD_PLACE(NMAProduct, taxRate), &CMibProduct::taxRate_,
         "taxrate"},
    };
    // Between the prices and the pictures.
    static inline const Row kBeforePictures[] = {
        {NMA_PRODUCT_LANG_ID, MIB_FIELD_PLACE(NMAProduct, langId), &CMibProduct::langId_, "langid"},
    };
    // After the pictures.
    static inline const Row kAfterPictures[] = {
        {NMA_PRODUCT_POSITION, MIB_FIELD_PLACE(NMAProduct, position), &CMibProduct::position_,
         "position"},
        {NMA_PRODUCT_ITEM_STATE, MIB_FIELD_PLACE(NMAProduct, itemState), &CMibProduct::itemState_,
         "itemstate"},
        {NMA_PRODUCT_ITEM_COMMENT, MIB_FIELD_PLACE(NMAProduct, itemComment),
         &CMibProduct::itemComment_, "itemcomment"},
        {NMA_PRODUCT_DAYS_TO_SHIPPING, MIB_FIELD_PLACE(NMAProduct, daysToShipping),
         &CMibProduct::daysToShipping_, "daystoshipping"},
        {NMA_PRODUCT_DISCOUNT_GRID_CODE, MIB_FIELD_PLACE(NMAProduct, discountGridCode),
         &CMibProduct::discountGridCode_, "discountgridcode"},
        {NMA_PRODUCT_BRAND, MIB_FIELD_PLACE(NMAProduct, brand), &CMibProduct::brand_, "brand"},
        {NMA_PRODUCT_SHIP_PRICE, MIB_FIELD_PLACE(NMAProduct, shipPrice), &CMibProduct::shipPrice_,
         "shipprice"},
        {NMA_PRODUCT_ECO_TAX_TF, MIB_FIELD_PLACE(NMAProduct, ecoTaxTF), &CMibProduct::ecoTaxTF_,
         "ecotaxTF"},
        {NMA_PRODUCT_ECO_TAX_TI, MIB_FIELD_PLACE(NMAProduct, ecoTaxTI), &CMibProduct::ecoTaxTI_,
         "ecotaxTI"},
    };

    // A picture has a row type of its own because the host gives a handle, which must be looked up
    // before there is anything to store. No width is needed, since the read takes the size of the
    // handle.
    struct Picture {
        uint16_t bit;
        uint32_t offset;
        CMibTaggedImageRef CMibProduct::*member;
        const char* element;
    };
    // Reading, listing, naming and attaching all loop over this table, so a new picture needs a
    // row here and a member, but no further loop.
    static constexpr Picture kPictures[] = {
        {NMA_PRODUCT_IMAGE_BIG, offsetof(NMAProduct, imageBig), &CMibProduct::imageBig_,
         "imagebig"},
        {NMA_PRODUCT_IMAGE_SMALL, offsetof(NMAProduct, imageSmall), &CMibProduct::imageSmall_,
         "imagesmall"},
    };
};

// ---- Categories and prices

void CMibCategory::Write(EXMLGenElement* record, uint32_t number,
                         const CMibTaggedChaine& code) const {
    // Products and users have categories.
    constexpr uint32_t kNamed = std::max(CMibProduct::kCategoryCount, CMibUser::kCategoryCount);
    // Built on the first call and shared by all records. The larger of the two counts makes one
    // table serve both products and users.
    static const NumberedNames<kNamed> kNames("category");
    EXMLGenElement* category =
        record->GetChild(number < kNamed ? kNames[number] : NumberedName("category", number));
    // Signed like the command attribute, so a value with the top bit set is passed on as a
    // negative number.
    category->GetAttribute("langid") = EVariant(static_cast<int32_t>(langId_));
    if (code.IsSet()) category->GetAttribute("nuvcode") = EVariant(code.Get());
    category->GetValue() = EVariant(name_);
}

// With an empty table of codes every category is written without "nuvcode".
void CMibCategories::Write(EXMLGenElement* record) const {
    WriteWithCodes(record, {});
}

// Pairs categories and codes by number. The categories lead: one beyond the end of `codes` is
// written without a code, and a code whose number has no category is not written. With categories
// 0 and 2 and a table of two codes, "category1" may carry a code, "category3" has none, and code 1
// is left out.
void CMibCategories::WriteWithCodes(EXMLGenElement* record,
                                    const PTableau<CMibTaggedChaine>& codes) const {
    for (const auto& [number, category] : GetEntries()) {
        category.Write(record, number, number < codes.Count() ? codes[number] : CMibTaggedChaine());
    }
}

void CMibPrice::Write(EXMLGenElement* product, uint32_t number) const {
    static const NumberedNames<CMibProduct::kPriceCount> kPrices("price");
    static const NumberedNames<CMibProduct::kPriceCount> kTaxModes("price", "taxmode");
    // The list accepts any number, so one past the prepared names gets its names built on the
    // spot.
    const bool named = number < CMibProduct::kPriceCount;
    WriteTaggedField(product, named ? kPrices[number] : NumberedName("price", number),
                     CMibTaggedDouble(price_));
    WriteTaggedField(product, named ? kTaxModes[number] : NumberedName("price", number, "taxmode"),
                     CMibTaggedLong(static_cast<int32_t>(taxMode_)));
}

void CMibPrices::Write(EXMLGenElement* product) const {
    for (const auto& [number, price] : GetEntries()) price.Write(product, number);
}

// ---- The product

CMibProduct::CMibProduct(const Chaine& sku, const Chaine& name, uint32_t command)
    : CMibConfig(command), name_(name), sku_(sku) {}

// The locals of each loop start afresh on every turn, so a field left out of one entry cannot take
// the value of the one before. The groups are read in the order in which Write sends them, except
// the category codes, which come last here but are written with their categories.
CMibProduct::CMibProduct(const NMAProduct* product, uint32_t command) : CMibConfig(command) {
    const CMibRecordReader reader(product, sizeof(NMAProduct));
    // Name and SKU are read whatever the mask says, since they identify the record; neither is a
    // tagged field.
    reader.Read(MIB_FIELD_PLACE(NMAProduct, name), name_);
    reader.Read(MIB_FIELD_PLACE(NMAProduct, sku), sku_);

    for (uint32_t k = 0; k < kCategoryCount; ++k) {
        const uint32_t at = offsetof(NMAProduct, category) + k * sizeof(NMAProductCategory);
        Chaine name;
        uint32_t langId = 0;
        // A category is taken whole or not at all. Covers has checked the entire entry, so the
        // results of the two reads below need no test.
        if (reader.IsSetField(NMA_PRODUCT_CATEGORY1 + k) &&
            reader.Covers(at, sizeof(NMAProductCategory))) {
            reader.Read(at + offsetof(NMAProductCategory, name), sizeof(NMAProductCategory::name),
                        name);
            reader.Read(at + offsetof(NMAProductCategory, langId), langId);
            categories_.SetAt(k, CMibCategory(name, langId));
        }
    }

    ReadFields<CMibProduct>(reader, Fields::kBeforePrices, *this);

    for (uint32_t k = 0; k < kPriceCount; ++k) {
        const uint32_t at = offsetof(NMAProduct, price) + k * sizeof(NMAProductPrice);
        double price = 0.0;
        uint32_t taxMode = 0;
        // Checked as a whole too: a record that ends between the price and its tax mode loses this
        // price, rather than getting one with tax mode 0.
        if (reader.IsSetField(NMA_PRODUCT_PRICE1 + k) &&
            reader.Covers(at, sizeof(NMAProductPrice))) {
            reader.Read(at + offsetof(NMAProductPrice, price), price);
            reader.Read(at + offsetof(NMAProductPrice, taxMode), taxMode);
            prices_.SetAt(k, CMibPrice(price, taxMode));
        }
    }

    ReadFields<CMibProduct>(reader, Fields::kBeforePictures, *this);

    for (const Fields::Picture& picture : Fields::kPictures) {
        NMAImageHandle handle = 0;
        // The order matters: the handle means something only once its bit is set and the read has
        // succeeded. A handle of 0 stands for no picture.
        if (!reader.IsSetField(picture.bit) || !reader.Read(picture.offset, handle) ||
            handle == 0) {
            continue;
        }
        // Looked up now, once, and the result is kept in the member, so writing never goes back to
        // the handle. A handle that the table does not find leaves the picture unset, and the
        // product is sent without it.
        if (const std::optional<CMibLocalImageRef> found = CMibImageTable::FindResult(handle)) {
            (this->*picture.member).Set(*found);
        }
    }

    ReadFields<CMibProduct>(reader, Fields::kAfterPictures, *this);

    // The codes have mask bits of their own, so a code may come without its category, or a
    // category without its code.
    for (uint32_t k = 0; k < kCategoryCount; ++k) {
        const uint32_t at =
            offsetof(NMAProduct, categoryCode) + k * sizeof(NMAProduct::categoryCode[0]);
        Chaine code;
        if (reader.IsSetField(NMA_PRODUCT_CATEGORY1_CODE + k) &&
            reader.Read(at, sizeof(NMAProduct::categoryCode[0]), code)) {
            // Stored under the category's number, not appended, because WriteWithCodes matches the
            // two by that number.
            categoryCodes_.GetAtGrow(k).Set(code);
        }
    }
}

// Decides for GetAttachedFiles, WritePictures and AttachPictures alike, so that the document does
// not name a picture whose file is then left out. A picture with a size of 0 or an unknown size is
// treated as absent.
bool CMibProduct::IsSent(const CMibTaggedImageRef& picture) {
    if (!picture.IsSet()) return false;
    const uint64_t size = picture.Get().GetSize();
    return size != 0 && size != CMibLocalFile::kSizeUnknown;
}

PUniqueT<Chaine> CMibProduct::GetAttachedFiles() const {
    PUniqueT<Chaine> files;
    for (const Fields::Picture& picture : Fields::kPictures) {
        const CMibTaggedImageRef& image = this->*picture.member;
        if (IsSent(image)) files.Add(image.Get().GetPath());
    }
    return files;
}

// Adds the product under `list` and returns the list, not the new element. For a deletion the
// element carries only the command and the SKU, and no picture is named or attached.
EXMLGenElement* CMibProduct::Write(EXMLGenElement* list) {
    EXMLGenElement* product = AddRecordElement(list, "product", GetCommand(), "sku", sku_);
    if (IsDeletion()) return list;
    // Unlike the SKU, which is written even when empty, an empty name gives no attribute.
    if (!name_.IsEmpty()) product->GetAttribute("name") = EVariant(name_);

    categories_.WriteWithCodes(product, categoryCodes_);
    WriteFields<CMibProduct>(product, Fields::kBeforePrices, *this);
    prices_.Write(product);
    WriteFields<CMibProduct>(product, Fields::kBeforePictures, *this);
    WritePictures(product);
    WriteFields<CMibProduct>(product, Fields::kAfterPictures, *this);
    WriteExtraFields(product);

    // Must follow WritePictures, which reserves the entry names. If anything above throws, no file
    // of this product has been added.
    AttachPictures(product);
    return list;
}

void CMibProduct::WritePictures(EXMLGenElement* product) const {
    // Null when the document goes to some other kind of stream; the pictures are then given by
    // their own names, and AttachPictures adds nothing.
    auto* archive = dynamic_cast<CMibZipDataOStream*>(product->GetOutputStream());
    for (const Fields::Picture& picture : Fields::kPictures) {
        const CMibTaggedImageRef& image = this->*picture.member;
        if (!IsSent(image)) continue;
        // The archive holds each file under a name of its own, which the document must give.
        const Chaine name = archive != nullptr ? archive->ReserveEntryName(image.Get().GetPath())
                                               : image.Get().GetName();
        WriteTaggedField(product, picture.element, CMibTaggedChaine(name));
    }
}

void CMibProduct::AttachPictures(EXMLGenElement* product) const {
    auto* archive = dynamic_cast<CMibZipDataOStream*>(product->GetOutputStream());
    if (archive == nullptr) return;
    for (const Fields::Picture& picture : Fields::kPictures) {
        const CMibTaggedImageRef& image = this->*picture.member;
        if (!IsSent(image)) continue;
        // A file that the library prepared goes at once, so that the host may free its picture;
        // the host's own file waits for the end of the document.
        const uint32_t flags = image.Get().IsDeleteAfter() ? CMibZipDataOStream::kPackNow : 0U;
        // The path is the one given to ReserveEntryName, so both calls speak of the same file.
        archive->AddFile(image.Get().GetPath(), flags);
    }
}
