/*
 * A host program's side of NUVMbAPI, from the first call to the last: it opens an API context,
 * sends a small catalogue (two products with their pictures, a customer, a sales representative
 * and a discount grid), then reads the shop's orders back and prints them.
 *
 *     NUV_SITE_NAME=shop1 NUV_SITE_PASSWORD=... host
 *
 * The shop's address comes from the library's settings ("InterfaceURL"); a real host takes the
 * site's name and password from its own settings. The pictures are made in the current folder and
 * deleted once sent. The exit status is 0 when both exchanges succeeded.
 *
 * Plain C89, through the public header alone.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "NUVMbAPI.h"

#define PICTURE_WIDTH 48
#define PICTURE_HEIGHT 32
#define BITMAP_HEADERS_SIZE 54
#define BITMAP_INFO_SIZE 40
#define BITMAP_BITS_PER_PIXEL 24
#define SHADE_DARKEST 64 /* the pictures go from a dark corner to the full colour */
#define SHADE_FULL 255
#define TAX_MODE_EXCLUDING_TAXES 1
#define LIST_VALUE_UNUSED 0
#define NOT_SALES_REP_SPECIFIC 1
#define ORDERS_SINCE "2026-12-01"
#define NAME_COLUMN_WIDTH 28

/* What the progress callback remembers between its calls, through the caller's value. */
typedef struct Progress {
    unsigned int lastStep;
    unsigned int lastDone;
} Progress;

/* ---- Texts ---------------------------------------------------------------------------------- */

/* Copies a text into a record's field, cut to fit, always ended by a NUL. */
static void Put(char* field, size_t size, const char* text) {
    strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}
#define PUT(field, text) Put((field), sizeof(field), (text))

/* The library's texts are Windows-1252, this program's terminal reads UTF-8. */
static void PrintText(const char* text) {
    /* Windows-1252's characters 0x80 to 0x9F; 0 where it has none. */
    /* clang-format off */
    static const unsigned short high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    /* clang-format on */
    const unsigned char* c;
    for (c = (const unsigned char*)text; *c != '\0'; ++c) {
        unsigned int point = *c >= 0x80 && *c < 0xA0 ? high[*c - 0x80] : *c;
        if (point == 0) {
            putchar('?');
        } else if (point < 0x80) {
            putchar((int)point);
        } else if (point < 0x800) {
            putchar((int)(0xC0 | point >> 6));
            putchar((int)(0x80 | (point & 0x3F)));
        } else {
            putchar((int)(0xE0 | point >> 12));
            putchar((int)(0x80 | (point >> 6 & 0x3F)));
            putchar((int)(0x80 | (point & 0x3F)));
        }
    }
}

/* The text, then blanks up to the width: one character is one byte before it is printed. */
static void PrintPadded(const char* text, size_t width) {
    size_t length = strlen(text);
    PrintText(text);
    for (; length < width; ++length) putchar(' ');
}

/* Tells what failed and why, as the library reports it; gives the exit status of a failure. */
static int Fail(NMAContext* context, const char* what) {
    printf("host: %s failed: error %d: ", what, GetLastNMAErrorCode(context));
    PrintText(GetLastNMAErrorMsg(context));
    printf("\n");
    return EXIT_FAILURE;
}

/* ---- Progress ------------------------------------------------------------------------------- */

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

/*
 * Called from inside the exchange that runs. The counts of the two percentage steps go up to
 * their totals; the others are 0 of 0, or 100 of 100. Returning 0 would cancel the exchange.
 */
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

/* ---- The catalogue -------------------------------------------------------------------------- */

/*
 * Writes a small 24-bit bitmap, a gradient of the given colour, and prepares it as a product's
 * picture: the library fits it into the box of its kind and sends it as a JPEG file. Null when
 * the file cannot be written or the picture prepared.
 */
static NMAImageHandle MakePicture(NMAContext* context, const char* path, MibImageType kind,
                                  unsigned int red, unsigned int green, unsigned int blue) {
    static unsigned char row[PICTURE_WIDTH * 3];
    const unsigned long imageSize = sizeof row * PICTURE_HEIGHT;
    const unsigned long fileSize = BITMAP_HEADERS_SIZE + imageSize;
    unsigned char headers[BITMAP_HEADERS_SIZE];
    int x, y, written;
    FILE* file;

    /* The file header's fields, then the info header's, at their offsets; the rest is 0. */
    memset(headers, 0, sizeof headers);
    headers[0] = 'B';
    headers[1] = 'M';
    headers[2] = (unsigned char)fileSize;
    headers[3] = (unsigned char)(fileSize >> 8);
    headers[4] = (unsigned char)(fileSize >> 16);
    headers[10] = BITMAP_HEADERS_SIZE;
    headers[14] = BITMAP_INFO_SIZE;
    headers[18] = PICTURE_WIDTH;
    headers[22] = PICTURE_HEIGHT;
    headers[26] = 1; /* one plane */
    headers[28] = BITMAP_BITS_PER_PIXEL;

    file = fopen(path, "wb");
    written = file != NULL && fwrite(headers, 1, sizeof headers, file) == sizeof headers;
    /* Rows go bottom up, pixels as blue, green, red; a row of 48 pixels needs no padding. */
    for (y = 0; written && y < PICTURE_HEIGHT; ++y) {
        for (x = 0; x < PICTURE_WIDTH; ++x) {
            const unsigned int shade = SHADE_DARKEST + (SHADE_FULL - SHADE_DARKEST) *
                                                           (unsigned int)(x + y) /
                                                           (PICTURE_WIDTH + PICTURE_HEIGHT - 2);
            row[3 * x] = (unsigned char)(blue * shade / SHADE_FULL);
            row[3 * x + 1] = (unsigned char)(green * shade / SHADE_FULL);
            row[3 * x + 2] = (unsigned char)(red * shade / SHADE_FULL);
        }
        written = fwrite(row, 1, sizeof row, file) == sizeof row;
    }
    if (file != NULL && fclose(file) != 0) written = 0;
    if (!written) {
        printf("host: cannot write %s\n", path);
        remove(path);
        return 0;
    }

    /* The library deletes the bitmap when the picture is freed. */
    return NMAImageCreateFromFile(context, path, kind, NMA_IMAGE_DELETE_SOURCE);
}

/* Adds a product with a price before taxes, a stock and a small and a big picture. */
static int AddProduct(NMAConfig* config, NMAContext* context, const char* sku, const char* name,
                      const char* description, double price, int stock, unsigned int red,
                      unsigned int green, unsigned int blue) {
    NMAProduct product;
    char smallPath[32], bigPath[32];
    int result;

    memset(&product, 0, sizeof product);
    product.byteCount = sizeof product;
    PUT(product.sku, sku);
    PUT(product.name, name);
    PUT(product.shortDescription, description);
    product.price[0].price = price;
    product.price[0].taxMode = TAX_MODE_EXCLUDING_TAXES;
    product.taxRate = 20;
    product.quantityInStock = stock;
    product.onSale = 1;
    sprintf(smallPath, "%s-small.bmp", sku);
    sprintf(bigPath, "%s-big.bmp", sku);
    product.imageSmall = MakePicture(context, smallPath, MIB_IMAGE_SMALL, red, green, blue);
    product.imageBig = MakePicture(context, bigPath, MIB_IMAGE_BIG, red, green, blue);
    if (product.imageSmall == 0 || product.imageBig == 0) {
        NMAImageFree(product.imageSmall);
        NMAImageFree(product.imageBig);
        return NMA_FAILED;
    }

    /* Only the fields whose bits are set are sent; the key and the name always are. */
    NMAProductsSetSetField(&product, NMA_PRODUCT_SHORT_DESCRIPTION);
    NMAProductsSetSetField(&product, NMA_PRODUCT_PRICE1);
    NMAProductsSetSetField(&product, NMA_PRODUCT_TAX_RATE);
    NMAProductsSetSetField(&product, NMA_PRODUCT_QUANTITY_IN_STOCK);
    NMAProductsSetSetField(&product, NMA_PRODUCT_ON_SALE);
    NMAProductsSetSetField(&product, NMA_PRODUCT_IMAGE_SMALL);
    NMAProductsSetSetField(&product, NMA_PRODUCT_IMAGE_BIG);
    result = NMAProductsAddProduct(config, &product);

    /* The pictures went into the archive with the product. */
    NMAImageFree(product.imageSmall);
    NMAImageFree(product.imageBig);
    return result;
}

static int AddCustomer(NMAConfig* config) {
    NMAUser user;
    memset(&user, 0, sizeof user);
    user.byteCount = sizeof user;
    PUT(user.email, "zoe@example.org");
    PUT(user.firstName, "Zo\xEB");
    PUT(user.lastName, "Lef\xE8vre");
    PUT(user.company, "Dupr\xE9 & fils");
    PUT(user.address.city, "Besan\xE7on");
    PUT(user.address.country, "France");
    PUT(user.salesRepCode, "R01");
    PUT(user.discountGridCode, "G01");
    NMAUsersSetSetField(&user, NMA_USER_FIRST_NAME);
    NMAUsersSetSetField(&user, NMA_USER_LAST_NAME);
    NMAUsersSetSetField(&user, NMA_USER_COMPANY);
    NMAUsersSetSetField(&user, NMA_USER_CITY);
    NMAUsersSetSetField(&user, NMA_USER_COUNTRY);
    NMAUsersSetSetField(&user, NMA_USER_SALES_REP_CODE);
    NMAUsersSetSetField(&user, NMA_USER_DISCOUNT_GRID_CODE);
    return NMAUsersAddUser(config, &user);
}

static int AddSalesRep(NMAConfig* config) {
    NMASalesRep rep;
    memset(&rep, 0, sizeof rep);
    rep.byteCount = sizeof rep;
    PUT(rep.code, "R01");
    PUT(rep.firstName, "Andr\xE9");
    PUT(rep.lastName, "Martin");
    PUT(rep.email, "andre.martin@example.org");
    NMASalesRepsSetSetField(&rep, NMA_SALESREP_FIRST_NAME);
    NMASalesRepsSetSetField(&rep, NMA_SALESREP_LAST_NAME);
    NMASalesRepsSetSetField(&rep, NMA_SALESREP_EMAIL);
    return NMASalesRepsAddSalesRep(config, &rep);
}

/* A grid of two quantity steps: 5% from 10 pieces, 8% from 50. */
static int AddDiscountGrid(NMAConfig* config) {
    NMADiscountGrid grid;
    memset(&grid, 0, sizeof grid);
    grid.byteCount = sizeof grid;
    PUT(grid.code, "G01");
    PUT(grid.name, "Remise quantit\xE9");
    grid.column[0].lowerStep = 10;
    grid.column[0].value[0] = 5;
    grid.column[1].lowerStep = 50;
    grid.column[1].value[0] = 8;
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_NAME);
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_LOWER_STEP(0));
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_VALUE(0, 0));
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_LOWER_STEP(1));
    NMADiscountGridsSetSetField(&grid, NMA_DISCOUNTGRID_VALUE(1, 0));
    return NMADiscountGridsAddDiscountGrid(config, &grid);
}

/* Each list is begun, filled and ended; the whole catalogue is one archive. 1 when all went in. */
static int FillCatalogue(NMAConfig* config, NMAContext* context) {
    if (NMAProductsBegin(config, NMA_COMMAND_ADD_OR_UPDATE, NMA_COMMAND_ADD_OR_UPDATE,
                         LIST_VALUE_UNUSED) != config ||
        AddProduct(config, context, "CH-OAK", "Chaise \xAB Lyre \xBB en ch\xEAne",
                   "Chaise en ch\xEAne massif", 49.99, 12, 180, 120, 60) != NMA_SUCCEEDED ||
        AddProduct(config, context, "TB-ASH", "Table basse en fr\xEAne",
                   "Plateau huil\xE9, 90 \xD7 60 cm", 189.0, 3, 220, 200, 150) != NMA_SUCCEEDED ||
        /* A product that the shop must delete: its key alone. */
        NMAProductsAddDelProduct(config, "OLD-01") != NMA_SUCCEEDED ||
        NMAProductsEnd(config) != NMA_SUCCEEDED) {
        return 0;
    }
    /* This command has the library count the users for the shop. */
    if (NMAUsersBegin(config, NMA_USERS_COMMAND_COUNTED, NMA_COMMAND_ADD_OR_UPDATE,
                      NOT_SALES_REP_SPECIFIC) != config ||
        AddCustomer(config) != NMA_SUCCEEDED || NMAUsersEnd(config) != NMA_SUCCEEDED) {
        return 0;
    }
    if (NMASalesRepsBegin(config, NMA_COMMAND_ADD_OR_UPDATE, LIST_VALUE_UNUSED) != config ||
        AddSalesRep(config) != NMA_SUCCEEDED || NMASalesRepsEnd(config) != NMA_SUCCEEDED) {
        return 0;
    }
    return NMADiscountGridsBegin(config, NMA_COMMAND_ADD_OR_UPDATE, LIST_VALUE_UNUSED) == config &&
           AddDiscountGrid(config) == NMA_SUCCEEDED && NMADiscountGridsEnd(config) == NMA_SUCCEEDED;
}

static int SendCatalogue(NMAContext* context) {
    MibUploadInfo info;
    unsigned int taskId;
    NMAConfig* config = NMAConfigBegin(context, 0);
    if (config == NULL) return Fail(context, "beginning the catalogue");

    printf("host: sending the catalogue\n");
    if (!FillCatalogue(config, context)) {
        Fail(context, "building the catalogue");
        NMAConfigCancel(config);
        return EXIT_FAILURE;
    }
    /* Closes the document and builds the archive. */
    if (NMAConfigEnd(config) == NULL) {
        Fail(context, "packing the catalogue");
        NMAConfigCancel(config);
        return EXIT_FAILURE;
    }

    memset(&info, 0, sizeof info);
    info.byteCount = sizeof info;
    taskId = NMAFileUploadConfigEx(config, &info, 0);
    /* Deletes the archive and frees the handle, whatever the upload gave. */
    NMAConfigDelete(config);
    if (taskId == 0) return Fail(context, "sending the catalogue");
    printf("host: the shop took the catalogue as task %u; it allows %u customers\n", taskId,
           info.maxUserCount);
    return EXIT_SUCCESS;
}

/* ---- The orders ----------------------------------------------------------------------------- */

/* The personalised variables of the order or line last read. */
static void PrintVariables(NMADownload* download, const char* indent) {
    NMAVarPerso variable;
    for (;;) {
        memset(&variable, 0, sizeof variable);
        /* A call that delivers nothing zeroes the block, so the count is set before each. */
        variable.byteCount = sizeof variable;
        if (NMAOrderGetNextVarPerso(download, &variable) != NMA_RECORD_DELIVERED) return;
        printf("%s", indent);
        PrintText(variable.name);
        printf(" = ");
        PrintText(variable.value);
        printf("\n");
    }
}

static void PrintOrder(NMADownload* download, const NMAOrder* order) {
    NMAOrderLine line;
    printf("\n  order %u of %s, ", order->id, order->orderDate);
    PrintText(order->customer.firstName);
    printf(" ");
    PrintText(order->customer.lastName);
    if (order->customer.company[0] != '\0') {
        printf(", ");
        PrintText(order->customer.company);
    }
    printf(", ");
    PrintText(order->customer.address.city);
    printf("\n    shipping ");
    PrintText(order->shippingName);
    printf(", paid by ");
    PrintText(order->paymentName);
    printf("\n");
    PrintVariables(download, "    variable: ");

    printf("    %-8s %-*s %5s %9s\n", "sku", NAME_COLUMN_WIDTH, "name", "qty", "price");
    for (;;) {
        memset(&line, 0, sizeof line);
        line.byteCount = sizeof line;
        if (NMAOrderGetNextLine(download, &line) != NMA_RECORD_DELIVERED) break;
        printf("    %-8s ", line.sku);
        PrintPadded(line.name, NAME_COLUMN_WIDTH);
        printf(" %5d %9.2f\n", line.quantity, line.price);
        PrintVariables(download, "             line variable: ");
    }
    printf("    %-8s %-*s %5s %9.2f  (%.2f with taxes and shipping)\n", "", NAME_COLUMN_WIDTH,
           "total", "", order->totalPrice, order->grandTotalPrice);
}

static int ReceiveOrders(NMAContext* context) {
    NMAOrder order;
    NMASiteInfos site;
    int result;
    unsigned int count = 0;
    NMADownload* download;

    printf("host: asking for the orders since %s\n", ORDERS_SINCE);
    download = NMAOrderBeginDownload(context, ORDERS_SINCE, "", 0);
    if (download == NULL) return Fail(context, "asking for the orders");

    memset(&site, 0, sizeof site);
    site.byteCount = sizeof site;
    if (NMAOrderGetSiteInfos(download, &site) == NMA_SUCCEEDED) {
        printf("host: the shop is \"");
        PrintText(site.serverText);
        printf("\"\n");
    }

    for (;;) {
        memset(&order, 0, sizeof order);
        order.byteCount = sizeof order;
        result = NMAOrderGetNextOrder(download, &order);
        if (result != NMA_RECORD_DELIVERED) break;
        PrintOrder(download, &order);
        ++count;
    }
    /* NMA_RECORD_NONE_LEFT: every order was read. NMA_RECORD_FAILED: the answer was cut short
       or the shop reported errors; the orders printed so far are whole. */
    if (result == NMA_RECORD_FAILED) {
        Fail(context, "reading the orders");
        NMAOrderEndDownload(download);
        return EXIT_FAILURE;
    }
    NMAOrderEndDownload(download);
    printf("\nhost: %u orders received\n", count);
    return EXIT_SUCCESS;
}

/* ---- The API context ------------------------------------------------------------------------ */

int main(void) {
    NUVMbAPIInitParams params;
    NMAContext* context;
    Progress progress = {MIB_STEP_ENDED, 0};
    int status;
    const char* siteName = getenv("NUV_SITE_NAME");
    const char* sitePassword = getenv("NUV_SITE_PASSWORD");

    /* So that these lines and those of a shop on the same terminal come in their order. */
    setvbuf(stdout, NULL, _IONBF, 0);
    if (siteName == NULL || sitePassword == NULL) {
        printf("host: set NUV_SITE_NAME and NUV_SITE_PASSWORD\n");
        return EXIT_FAILURE;
    }

    /* The defaults, this program's path and version, and who we are at the shop. */
    memset(&params, 0, sizeof params);
    params.byteCount = sizeof params;
    if (!FillInitNUVMbAPI(&params, siteName, sitePassword, "DemoHost")) {
        printf("host: the site name, password or product name was refused\n");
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
