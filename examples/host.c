/*
 * A host program's side of NUVMbAPI, from the first call to the last: it opens an API context,
 * sends a small catalogue (two products with their pictures, a deletion, a customer, a sales
 * representative and a discount grid), then reads the shop's orders back and prints them.
 *
 *     NUV_SITE_NAME=shop1 NUV_SITE_PASSWORD=... host
 *
 * The shop's address comes from the library's settings ("InterfaceURL"); a real host takes the
 * site's name and password from its own settings. The pictures are made in the current folder and
 * deleted once sent. The exit status is 0 when both exchanges succeeded. Plain C89, through the
 * public header alone.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "NUVMbAPI.h"

#define PICTURE_WIDTH 48 /* 3 bytes a pixel: a row needs no padding to a multiple of 4 */
#define PICTURE_HEIGHT 32
#define BITMAP_HEADERS_SIZE 54
#define BITMAP_SIZE (BITMAP_HEADERS_SIZE + 3 * PICTURE_WIDTH * PICTURE_HEIGHT)
#define SHADE_DARKEST 64 /* the pictures go from a dark corner to the full colour */
#define SHADE_FULL 255
#define TAX_MODE_EXCLUDING_TAXES 1
#define LIST_VALUE_UNUSED 0
#define NOT_SALES_REP_SPECIFIC 1
#define ORDERS_SINCE "2026-12-01"
#define NAME_COLUMN_WIDTH 28

/* Every structure begins with its byte count, the number of its bytes that the library reads or
   writes; a record also begins with no field marked. */
#define CLEAR(record) (memset(&(record), 0, sizeof(record)), (record).byteCount = sizeof(record))
/* Copies a text into a record's field, cut to fit, always ended by a NUL. */
#define PUT(field, text) \
    (strncpy((field), (text), sizeof(field) - 1), (field)[sizeof(field) - 1] = 0)
/* Marks the fields that a record sends, with its family's NMA...SetSetField: the library reads
   the key and the marked fields, no others. */
#define MARK(setSetField, record, fields)                             \
    do {                                                              \
        size_t i_;                                                    \
        for (i_ = 0; i_ < sizeof(fields) / sizeof((fields)[0]); ++i_) \
            setSetField(&(record), (fields)[i_]);                     \
    } while (0)

/* The host's own products, as an accounting program would read them from its tables. */
typedef struct Item {
    const char *sku, *name, *description;
    double price; /* before taxes */
    int stock;
    unsigned int red, green, blue; /* its pictures' colour */
} Item;

static const Item items[] = {{"CH-OAK", "Chaise \xAB Lyre \xBB en ch\xEAne",
                              "Chaise en ch\xEAne massif", 49.99, 12, 180, 120, 60},
                             {"TB-ASH", "Table basse en fr\xEAne",
                              "Plateau huil\xE9, 90 \xD7 60 cm", 189.0, 3, 220, 200, 150}};

/* What the progress callback remembers between its calls, through the caller's value. */
typedef struct Progress {
    unsigned int lastStep, lastDone;
} Progress;

/* Prints a label, then a text of the library's, which is Windows-1252, in UTF-8 for the terminal.
   Gives the text's length: one byte a character. */
static size_t Show(const char* label, const char* text) {
    /* Windows-1252's characters 0x80 to 0x9F; 0 where it has none. */
    /* clang-format off */
    static const unsigned short high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    /* clang-format on */
    const unsigned char* c;
    printf("%s", label);
    for (c = (const unsigned char*)text; *c != '\0'; ++c) {
        int point = *c >= 0x80 && *c < 0xA0 ? high[*c - 0x80] : *c;
        if (point == 0) {
            putchar('?');
        } else if (point < 0x80) {
            putchar(point);
        } else if (point < 0x800) {
            printf("%c%c", 0xC0 | point >> 6, 0x80 | (point & 0x3F));
        } else {
            printf("%c%c%c", 0xE0 | point >> 12, 0x80 | (point >> 6 & 0x3F), 0x80 | (point & 0x3F));
        }
    }
    return strlen(text);
}

/* Tells what failed and why, as the library reports it; gives the exit status of a failure. */
static int Fail(NMAContext* context, const char* what) {
    printf("host: %s failed: error %d", what, GetLastNMAErrorCode(context));
    Show(": ", GetLastNMAErrorMsg(context));
    printf("\n");
    return EXIT_FAILURE;
}

static const char* StepName(unsigned int step) {
    switch (step) {
        case MIB_STEP_ENDED: return "ended";
        case MIB_STEP_UPLOAD_STARTS: return "upload starts";
        case MIB_STEP_SENDING_ARCHIVE: return "sending the archive";
        case MIB_STEP_REQUEST_STARTS: return "request starts";
        case MIB_STEP_RECEIVING_ORDERS: return "receiving the orders";
        default: return "working";
    }
}

/* Called from inside the exchange that runs. The counts of the two percentage steps go up to
   their totals; the others are 0 of 0, or 100 of 100. Returning 0 would cancel the exchange. */
static NMABool NMA_CALL ShowProgress(unsigned int step, unsigned int doneLow, unsigned int doneHigh,
                                     unsigned int totalLow, unsigned int totalHigh,
                                     NMAUIntPtr callerValue) {
    Progress* progress = (Progress*)callerValue;
    (void)doneHigh;
    (void)totalHigh;
    /* One line when a step begins and one when it reaches its total, not one per percent. */
    if (step != progress->lastStep || (doneLow == totalLow && doneLow != progress->lastDone)) {
        printf("  progress: %-21s %3u of %u\n", StepName(step), doneLow, totalLow);
    }
    progress->lastStep = step;
    progress->lastDone = doneLow;
    return 1;
}

/* Writes "<sku>-<size>.bmp", a gradient of the item's colour, and prepares it as a picture of
   that kind: the library fits it into the kind's box and sends it as a JPEG file. 0 when the
   file cannot be written or the picture prepared. */
static NMAImageHandle MakePicture(NMAContext* context, const Item* item, MibImageType kind,
                                  const char* size) {
    /* The file header, then the info header (24 bits a pixel, one plane), little-endian; then
       the rows, bottom up, each pixel as blue, green, red. */
    /* clang-format off */
    unsigned char bitmap[BITMAP_SIZE] = {
        'B', 'M', BITMAP_SIZE & 0xFF, BITMAP_SIZE >> 8, 0, 0, 0, 0, 0, 0, BITMAP_HEADERS_SIZE, 0, 0, 0,
        40, 0, 0, 0, PICTURE_WIDTH, 0, 0, 0, PICTURE_HEIGHT, 0, 0, 0, 1, 0, 24};
    /* clang-format on */
    unsigned char* pixel = bitmap + BITMAP_HEADERS_SIZE;
    unsigned int x, y, shade;
    char path[64];
    int written;
    FILE* file;

    for (y = 0; y < PICTURE_HEIGHT; ++y) {
        for (x = 0; x < PICTURE_WIDTH; ++x, pixel += 3) {
            shade = SHADE_DARKEST +
                    (SHADE_FULL - SHADE_DARKEST) * (x + y) / (PICTURE_WIDTH + PICTURE_HEIGHT - 2);
            pixel[0] = (unsigned char)(item->blue * shade / SHADE_FULL);
            pixel[1] = (unsigned char)(item->green * shade / SHADE_FULL);
            pixel[2] = (unsigned char)(item->red * shade / SHADE_FULL);
        }
    }
    sprintf(path, "%s-%s.bmp", item->sku, size);
    file = fopen(path, "wb");
    written = file != NULL && fwrite(bitmap, 1, sizeof bitmap, file) == sizeof bitmap;
    if (file != NULL && fclose(file) != 0) written = 0;
    if (!written) {
        printf("host: cannot write %s\n", path);
        remove(path);
        return 0;
    }
    /* With this flag NMAImageFree deletes the bitmap too, not only the file that it prepared. */
    return NMAImageCreateFromFile(context, path, kind, NMA_IMAGE_DELETE_SOURCE);
}

/* Adds an item with its price, tax rate, stock, and a small and a big picture. */
static int AddProduct(NMAConfig* config, NMAContext* context, const Item* item) {
    static const unsigned short fields[] = {
        NMA_PRODUCT_SHORT_DESCRIPTION, NMA_PRODUCT_PRICE1,  NMA_PRODUCT_TAX_RATE,
        NMA_PRODUCT_QUANTITY_IN_STOCK, NMA_PRODUCT_ON_SALE, NMA_PRODUCT_IMAGE_SMALL,
        NMA_PRODUCT_IMAGE_BIG};
    NMAProduct product;
    int result = NMA_FAILED;

    CLEAR(product);
    PUT(product.sku, item->sku);
    PUT(product.name, item->name);
    PUT(product.shortDescription, item->description);
    product.price[0].price = item->price;
    product.price[0].taxMode = TAX_MODE_EXCLUDING_TAXES;
    product.taxRate = 20;
    product.quantityInStock = item->stock;
    product.onSale = 1;
    product.imageSmall = MakePicture(context, item, MIB_IMAGE_SMALL, "small");
    product.imageBig = MakePicture(context, item, MIB_IMAGE_BIG, "big");
    MARK(NMAProductsSetSetField, product, fields);
    if (product.imageSmall != 0 && product.imageBig != 0) {
        result = NMAProductsAddProduct(config, &product);
    }
    /* A picture may be freed once its product is added: the library has taken the file. */
    NMAImageFree(product.imageSmall);
    NMAImageFree(product.imageBig);
    return result;
}

/*
 * Each family's list is begun, filled and ended, and the whole catalogue becomes one archive. A
 * Begin gives the same handle back, or null; an Add or an End gives NMA_SUCCEEDED (0) or
 * NMA_FAILED. 1 when everything went in.
 */
static int FillCatalogue(NMAConfig* config, NMAContext* context) {
    static const unsigned short userFields[] = {
        NMA_USER_FIRST_NAME, NMA_USER_LAST_NAME,      NMA_USER_COMPANY,           NMA_USER_CITY,
        NMA_USER_COUNTRY,    NMA_USER_SALES_REP_CODE, NMA_USER_DISCOUNT_GRID_CODE};
    static const unsigned short repFields[] = {NMA_SALESREP_FIRST_NAME, NMA_SALESREP_LAST_NAME,
                                               NMA_SALESREP_EMAIL};
    static const unsigned short gridFields[] = {
        NMA_DISCOUNTGRID_NAME, NMA_DISCOUNTGRID_LOWER_STEP(0), NMA_DISCOUNTGRID_VALUE(0, 0),
        NMA_DISCOUNTGRID_LOWER_STEP(1), NMA_DISCOUNTGRID_VALUE(1, 0)};
    NMAUser user;
    NMASalesRep rep;
    NMADiscountGrid grid;
    size_t i;
    int added;

    /* A customer, with a sales representative and a discount grid that the shop gets too. */
    CLEAR(user);
    PUT(user.email, "zoe@example.org");
    PUT(user.firstName, "Zo\xEB");
    PUT(user.lastName, "Lef\xE8vre");
    PUT(user.company, "Dupr\xE9 & fils");
    PUT(user.address.city, "Besan\xE7on");
    PUT(user.address.country, "France");
    PUT(user.salesRepCode, "R01");
    PUT(user.discountGridCode, "G01");
    MARK(NMAUsersSetSetField, user, userFields);
    CLEAR(rep);
    PUT(rep.code, "R01");
    PUT(rep.firstName, "Andr\xE9");
    PUT(rep.lastName, "Martin");
    PUT(rep.email, "andre.martin@example.org");
    MARK(NMASalesRepsSetSetField, rep, repFields);
    /* Two quantity steps: 5% from 10 pieces, 8% from 50. */
    CLEAR(grid);
    PUT(grid.code, "G01");
    PUT(grid.name, "Remise quantit\xE9");
    grid.column[0].lowerStep = 10;
    grid.column[0].value[0] = 5;
    grid.column[1].lowerStep = 50;
    grid.column[1].value[0] = 8;
    MARK(NMADiscountGridsSetSetField, grid, gridFields);

    added = NMAProductsBegin(config, NMA_COMMAND_ADD_OR_UPDATE, NMA_COMMAND_ADD_OR_UPDATE,
                             LIST_VALUE_UNUSED) == config;
    for (i = 0; added && i < sizeof items / sizeof items[0]; ++i) {
        added = AddProduct(config, context, &items[i]) == NMA_SUCCEEDED;
    }
    /* A product that the shop must delete goes by its key alone. This users command has the
       library count the users for the shop. */
    return added && NMAProductsAddDelProduct(config, "OLD-01") == NMA_SUCCEEDED &&
           NMAProductsEnd(config) == NMA_SUCCEEDED &&
           NMAUsersBegin(config, NMA_USERS_COMMAND_COUNTED, NMA_COMMAND_ADD_OR_UPDATE,
                         NOT_SALES_REP_SPECIFIC) == config &&
           NMAUsersAddUser(config, &user) == NMA_SUCCEEDED &&
           NMAUsersEnd(config) == NMA_SUCCEEDED &&
           NMASalesRepsBegin(config, NMA_COMMAND_ADD_OR_UPDATE, LIST_VALUE_UNUSED) == config &&
           NMASalesRepsAddSalesRep(config, &rep) == NMA_SUCCEEDED &&
           NMASalesRepsEnd(config) == NMA_SUCCEEDED &&
           NMADiscountGridsBegin(config, NMA_COMMAND_ADD_OR_UPDATE, LIST_VALUE_UNUSED) == config &&
           NMADiscountGridsAddDiscountGrid(config, &grid) == NMA_SUCCEEDED &&
           NMADiscountGridsEnd(config) == NMA_SUCCEEDED;
}

static int SendCatalogue(NMAContext* context) {
    MibUploadInfo info;
    unsigned int taskId = 0;
    NMAConfig* config = NMAConfigBegin(context, 0);
    if (config == NULL) return Fail(context, "beginning the catalogue");

    printf("host: sending the catalogue\n");
    CLEAR(info);
    if (!FillCatalogue(config, context)) {
        Fail(context, "building the catalogue");
    } else if (NMAConfigEnd(config) == NULL) { /* closes the document, builds the archive */
        Fail(context, "packing the catalogue");
    } else if ((taskId = NMAFileUploadConfigEx(config, &info, 0)) == 0) {
        Fail(context, "sending the catalogue");
    }
    /* Deletes the archive and frees the handle, whatever happened before. */
    NMAConfigCancel(config);
    if (taskId == 0) return EXIT_FAILURE;
    printf("host: the shop took the catalogue as task %u; it allows %u customers\n", taskId,
           info.maxUserCount);
    return EXIT_SUCCESS;
}

/* The personalised variables of the order or line last read. A read that delivers nothing
   zeroes the whole structure, its byte count too: the loops set the count before every call. */
static void PrintVariables(NMADownload* download, const char* label) {
    NMAVarPerso variable;
    for (CLEAR(variable); NMAOrderGetNextVarPerso(download, &variable) == NMA_RECORD_DELIVERED;
         CLEAR(variable)) {
        Show(label, variable.name);
        Show(" = ", variable.value);
        printf("\n");
    }
}

static void PrintOrder(NMADownload* download, const NMAOrder* order) {
    NMAOrderLine line;
    size_t length;
    printf("\n  order %u of %s", order->id, order->orderDate);
    Show(", ", order->customer.firstName);
    Show(" ", order->customer.lastName);
    if (order->customer.company[0] != '\0') Show(", ", order->customer.company);
    Show(", ", order->customer.address.city);
    Show("\n    shipping ", order->shippingName);
    Show(", paid by ", order->paymentName);
    printf("\n");
    PrintVariables(download, "    variable: ");

    printf("    %-8s %-*s %5s %9s\n", "sku", NAME_COLUMN_WIDTH, "name", "qty", "price");
    for (CLEAR(line); NMAOrderGetNextLine(download, &line) == NMA_RECORD_DELIVERED; CLEAR(line)) {
        printf("    %-8s ", line.sku);
        for (length = Show("", line.name); length < NAME_COLUMN_WIDTH; ++length) putchar(' ');
        printf(" %5d %9.2f\n", line.quantity, line.price);
        PrintVariables(download, "             line variable: ");
    }
    printf("    %-8s %-*s %5s %9.2f  (%.2f with taxes and shipping)\n", "", NAME_COLUMN_WIDTH,
           "total", "", order->totalPrice, order->grandTotalPrice);
}

static int ReceiveOrders(NMAContext* context) {
    NMAOrder order;
    int result, status = EXIT_SUCCESS;
    unsigned int count = 0;
    NMADownload* download;

    printf("host: asking for the orders since %s\n", ORDERS_SINCE);
    download = NMAOrderBeginDownload(context, ORDERS_SINCE, "", 0);
    if (download == NULL) return Fail(context, "asking for the orders");

    for (CLEAR(order); (result = NMAOrderGetNextOrder(download, &order)) == NMA_RECORD_DELIVERED;
         CLEAR(order)) {
        PrintOrder(download, &order);
        ++count;
    }
    /* NMA_RECORD_NONE_LEFT: every order was read. NMA_RECORD_FAILED: the answer was cut short
       or the shop reported errors; the orders printed so far are whole. */
    if (result == NMA_RECORD_FAILED) status = Fail(context, "reading the orders");
    NMAOrderEndDownload(download); /* after a failure too */
    if (status == EXIT_SUCCESS) printf("\nhost: %u orders received\n", count);
    return status;
}

int main(void) {
    NUVMbAPIInitParams params;
    NMAContext* context;
    Progress progress = {MIB_STEP_ENDED, 0};
    int status;
    const char* siteName = getenv("NUV_SITE_NAME");
    const char* sitePassword = getenv("NUV_SITE_PASSWORD");

    /* So that these lines and those of a shop on the same terminal come in their order. */
    setvbuf(stdout, NULL, _IONBF, 0);
    /* The defaults, this program's path and version, and who we are at the shop. */
    CLEAR(params);
    if (siteName == NULL || sitePassword == NULL ||
        !FillInitNUVMbAPI(&params, siteName, sitePassword, "DemoHost")) {
        printf("host: set NUV_SITE_NAME (not empty) and NUV_SITE_PASSWORD\n");
        return EXIT_FAILURE;
    }
    /* This program has no version block for FillInitNUVMbAPI to read: the shop sees 1.0. */
    params.versionMajor = 1;
    params.versionMinor = 0;
    params.useSystemProxy = 0; /* no proxy: the demo's shop is on this machine */
    PUT(params.reportEmail, "owner@example.org");
    params.language = MIB_LANG_FRENCH;
    params.progress = ShowProgress;
    params.callerValue = (NMAUIntPtr)&progress;

    context = InitNUVMbAPI(&params);
    if (context == NULL) {
        printf("host: the parameter block was refused\n");
        return EXIT_FAILURE;
    }
    status = SendCatalogue(context);
    if (status == EXIT_SUCCESS) status = ReceiveOrders(context);
    ExitNUVMbAPI(context);
    return status;
}
