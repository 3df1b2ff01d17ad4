/*
 * NUVMbAPI: sends an accounting program's catalogue (products, pictures, customers, sales
 * representatives, discount grids) to an online shop, and reads the shop's orders back.
 *
 * Plain C. Every structure is packed on one-byte boundaries and begins with its byte count, which
 * the caller sets to the size it knows (normally sizeof the structure). A null structure, a count
 * of 0 or a count above the structure's size is refused; a smaller count is honoured as each
 * family says.
 *
 * Results differ by family, and each function says which it gives:
 *   - a function that creates something returns its handle, or null (0) on failure;
 *   - the catalogue and file actions return NMA_SUCCEEDED (0) or NMA_FAILED (1);
 *   - the functions that fill or check something return 1 on success and 0 on failure;
 *   - the order readers return NMA_RECORD_DELIVERED (0), NMA_RECORD_NONE_LEFT (-1) or
 *     NMA_RECORD_FAILED (1).
 * A failure inside an API context keeps its code and text as the context's last error
 * (GetLastNMAErrorCode, GetLastNMAErrorMsg) until the next failure; a success does not clear
 * it. A null handle is refused with the function's failure value and records nothing.
 *
 * Texts are 8-bit, in the Windows-1252 character set. A text argument whose pointer value is
 * below 0x10000 is taken as the id of one of the library's own texts.
 *
 * Nothing here is thread-safe: one API context and what comes from it serve one thread at a
 * time. All exchanges run on the caller's thread, and the progress callback is called from
 * inside the function that is running.
 */
#ifndef NUVMBAPI_H
#define NUVMBAPI_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_MSC_VER) || defined(__MINGW32__)
#define NMA_CALL __cdecl
#else
#define NMA_CALL
#endif

/* ---- Types ---------------------------------------------------------------------------------- */

#if defined(_MSC_VER) && _MSC_VER < 1310
typedef unsigned __int64 NMAUInt64;
#else
typedef unsigned long long NMAUInt64;
#endif

/* The width of a pointer on every system that the library is built for. */
typedef unsigned long NMAUIntPtr;

/* A 32-bit truth value: any value but 0 is true. */
typedef unsigned int NMABool;

/* The handles. Each is freed by its own function and by nothing else. */
typedef struct NMAContext NMAContext;   /* an API context: InitNUVMbAPI, ExitNUVMbAPI */
typedef struct NMAConfig NMAConfig;     /* a catalogue upload: NMAConfigBegin, NMAConfigCancel */
typedef unsigned int NMAImageHandle;    /* a picture, 0 for none: NMAImageCreateFromFile,
                                           NMAImageFree */
typedef struct NMADownload NMADownload; /* an order download: NMAOrderBeginDownload,
                                           NMAOrderEndDownload */

/* The language of the texts that the shop sends and receives. */
typedef unsigned short MibLangID;
#define MIB_LANG_FRENCH ((MibLangID)0)
#define MIB_LANG_OTHER ((MibLangID)1) /* English and every other language */
#define MIB_LANG_SPANISH ((MibLangID)2)
#define MIB_LANG_GERMAN ((MibLangID)3)
#define MIB_LANG_USER_DEFAULT (-1) /* in the parameter block only */

/* The two kinds of product picture, each fitted into a box of its own. */
typedef unsigned short MibImageType;
#define MIB_IMAGE_SMALL ((MibImageType)0)
#define MIB_IMAGE_BIG ((MibImageType)1)

/* What the library talks to. */
typedef unsigned short MibSiteKind;
#define MIB_SITE_SHOP ((MibSiteKind)0x000)
#define MIB_SITE_INVOICING_RVD ((MibSiteKind)0x100)     /* pages of the invoicing importer */
#define MIB_SITE_INVOICING_DIR ((MibSiteKind)0x101)
#define MIB_SITE_INVOICING_DIR_WEB ((MibSiteKind)0x102)
#define MIB_SITE_GATEWAY ((MibSiteKind)0x200)
#define MIB_SITE_HANDHELD ((MibSiteKind)0x400)          /* files in a handheld's folder, no HTTP */
#define MIB_SITE_UNKNOWN ((MibSiteKind)0xFFFF)          /* a URL of no known kind */

/* A discount grid's kind, as the shop defines it. */
typedef unsigned int MibGridType;

/*
 * The progress callback: the step (MIB_STEP_...), the count done and the total, each split into
 * its low and high 32 bits, and the caller's value of the parameter block. Returning 0 cancels the
 * exchange, which then fails with NMA_ERROR_CANCELLED; at MIB_STEP_ENDED the answer is ignored.
 */
typedef NMABool(NMA_CALL* MibProgressCallback)(unsigned int step, unsigned int doneLow,
                                               unsigned int doneHigh, unsigned int totalLow,
                                               unsigned int totalHigh, NMAUIntPtr callerValue);
#define MIB_STEP_ENDED 0            /* an exchange has ended, well or not: 0 of 0 */
#define MIB_STEP_UPLOAD_STARTS 9    /* before the first request of an upload: 0 of 0 */
#define MIB_STEP_SENDING_ARCHIVE 10 /* the percentage sent, from 0 */
#define MIB_STEP_REQUEST_STARTS 11  /* the end-of-upload request (100 of 100) or the order
                                       download (0 of 0) */
#define MIB_STEP_RECEIVING_ORDERS 12 /* the percentage received, from 0 */

/* ---- Results and error codes ---------------------------------------------------------------- */

#define NMA_SUCCEEDED 0
#define NMA_FAILED 1

#define NMA_RECORD_DELIVERED 0
#define NMA_RECORD_NONE_LEFT (-1)
#define NMA_RECORD_FAILED 1

/* GetLastNMAErrorCode. Each code has a text in French, Spanish and German. */
#define NMA_ERROR_NONE 0
#define NMA_ERROR_SYSTEM (-1) /* a Windows or archiver error: the text says which */
#define NMA_ERROR_FILE_ACCESS 28130
#define NMA_ERROR_HOST_NOT_FOUND 28141
#define NMA_ERROR_TIMED_OUT 28142
#define NMA_ERROR_HTTP_STATUS 28145
#define NMA_ERROR_CANCELLED 28146
#define NMA_ERROR_BAD_VERSION 28171    /* the answer's version is not 1 */
#define NMA_ERROR_SITE 28172           /* the site refused; its messages follow the text */
#define NMA_ERROR_INTERNAL 28173
#define NMA_ERROR_BAD_INTERFACE_VERSION 28174 /* an order structure's byte count is 0 or too big */
#define NMA_ERROR_BAD_PARAMETERS 28175
#define NMA_ERROR_NO_SERVER 28176      /* no upload host that the library can use */
#define NMA_ERROR_SITE_UNAVAILABLE 28177
#define NMA_ERROR_SITE_EMPTY_REQUEST 28178
#define NMA_ERROR_SITE_BAD_XML 28179
#define NMA_ERROR_SITE_NO_TASK 28180
#define NMA_ERROR_SITE_BAD_TASK_CODE 28181
#define NMA_ERROR_SITE_BAD_TASK_ID 28182
#define NMA_ERROR_SITE_BUSY 28183
#define NMA_ERROR_SITE_BAD_NAME 28184
#define NMA_ERROR_SITE_BAD_PASSWORD 28185
#define NMA_ERROR_BAD_FILE_NAME 28186
#define NMA_ERROR_SITE_FILE_NOT_FOUND 28187
#define NMA_ERROR_SITE_BAD_FILE_SIZE 28188
#define NMA_ERROR_SITE_TOO_MANY_ORDERS 28191
#define NMA_ERROR_ARCHIVE_TOO_BIG 28195
#define NMA_ERROR_SERVER_WRITE 28196
#define NMA_ERROR_HANDHELD_NOT_FOUND 28198

#pragma pack(push, 1)

/* ---- The API context ------------------------------------------------------------------------ */

/* What InitNUVMbAPI is given; FillInitNUVMbAPI prepares it. 1620 bytes on Windows. */
typedef struct NUVMbAPIInitParams {
    unsigned int byteCount;
    char hostPath[260];        /* the host program's file */
    char productName[32];      /* sent in the User-Agent */
    unsigned short versionMajor; /* the host program's product version */
    unsigned short versionMinor;
    unsigned short versionBuild;
    unsigned short versionRevision;
    NMABool useSystemProxy;    /* else the proxy below */
    char proxyServer[128];     /* a host, or host:port when proxyPort is 0 */
    unsigned short proxyPort;
    char proxyUser[64];
    char proxyPassword[320];
    MibSiteKind siteKind;
    unsigned char reserved[256];
    char siteName[128];        /* the shop's identifier */
    char sitePassword[128];
    char reportEmail[256];     /* where the shop reports on an upload */
    unsigned int bigBoxWidth;  /* 0, or both sizes of a box: the default box */
    unsigned int bigBoxHeight;
    unsigned int smallBoxWidth;
    unsigned int smallBoxHeight;
    MibProgressCallback progress; /* or null */
    NMAUIntPtr callerValue;    /* passed back to the callback */
    int language;              /* a MibLangID, or MIB_LANG_USER_DEFAULT */
} NUVMbAPIInitParams;

/* What GetNUVMbAPIParams gives. 2314 bytes. */
typedef struct NUVMbAPIParams {
    unsigned int byteCount;
    char interfaceURL[1024];
    char carbonDir[260];       /* the folder of the copies of the traffic; empty for none */
    MibSiteKind siteMode;
    char backupURL[1024];
} NUVMbAPIParams;

/*
 * Fills the block with the defaults, the host program's path and version and the three texts
 * (cut to their fields). Writes only the caller's byte count of bytes. 1 when filled; 0, with the
 * block untouched, for a bad block, a null or empty site name or product name, or a null
 * password (an empty one is accepted).
 */
int NMA_CALL FillInitNUVMbAPI(NUVMbAPIInitParams* params, const char* siteName,
                              const char* sitePassword, const char* productName);
/* A new API context, or null for a bad block or one without host path or site name. */
NMAContext* NMA_CALL InitNUVMbAPI(const NUVMbAPIInitParams* params);
/* Deletes the context; null is ignored. Its catalogue uploads must be ended before. */
void NMA_CALL ExitNUVMbAPI(NMAContext* context);
/* The last error's code (NMA_ERROR_...), NMA_ERROR_NONE when none; 0 for a null context. */
int NMA_CALL GetLastNMAErrorCode(NMAContext* context);
/* Its text, owned by the context until its next failure; the empty text for a null context. */
const char* NMA_CALL GetLastNMAErrorMsg(NMAContext* context);
/* Fills the fields that the byte count covers whole. 1 when filled, 0 when refused. */
int NMA_CALL GetNUVMbAPIParams(NMAContext* context, NUVMbAPIParams* params);
/* The MibLangID of a Windows language identifier. */
MibLangID NMA_CALL GetMibLangID(unsigned short windowsLanguage);

/* ---- Catalogue records ---------------------------------------------------------------------- */

/*
 * Each record carries a field mask: a field is read, and sent, only when its bit is set. Set the
 * bits with the family's SetFieldToAll, SetSetField and RemSetField, or directly. The key and
 * what the tables call "always" are read whatever the mask. A field that the byte count does not
 * cover whole is not read.
 */

/* Products: 8806 bytes. */
typedef struct NMAProductCategory {
    char name[101];
    unsigned int langId;
} NMAProductCategory;

typedef struct NMAProductPrice {
    double price;
    unsigned int taxMode;
} NMAProductPrice;

typedef struct NMAProduct {
    unsigned int byteCount;
    unsigned char reserved1[8];
    NMAUInt64 fieldMask;
    unsigned char reserved2[8];
    char sku[21];                   /* always: the key */
    char name[101];                 /* always; not sent when empty */
    NMAProductCategory category[3]; /* NMA_PRODUCT_CATEGORY1 + index */
    char shortDescription[4001];
    char longDescription[4001];     /* plain text or RTF, sent as plain text */
    NMABool onSale;
    int quantityInStock;
    int quantityReorder;
    NMABool show4OutOfStock;
    double weight;
    double height;
    double width;
    double length;
    double handlingSurcharge1st;
    double handlingSurchargeOthers;
    double taxRate;
    NMAProductPrice price[5];       /* NMA_PRODUCT_PRICE1 + index */
    unsigned int langId;            /* a MibLangID */
    unsigned int position;
    NMAImageHandle imageBig;        /* 0 for none */
    NMAImageHandle imageSmall;
    unsigned int itemState;
    char itemComment[50];
    int daysToShipping;
    char discountGridCode[7];
    char categoryCode[3][10];       /* NMA_PRODUCT_CATEGORY1_CODE + index */
    NMABool sell4OutOfStock;
    unsigned char stockScenario;
    NMABool showDaysToShip;
    NMABool showInStockNote;
    NMABool showStockLevel;
    NMABool show4OutOfStockOnly;
    char brand[51];
    double shipPrice;
    double ecoTaxTF;
    double ecoTaxTI;
} NMAProduct;

#define NMA_PRODUCT_CATEGORY1 1 /* name and language; 2 and 3 follow */
#define NMA_PRODUCT_CATEGORY2 2
#define NMA_PRODUCT_CATEGORY3 3
#define NMA_PRODUCT_SHORT_DESCRIPTION 4
#define NMA_PRODUCT_LONG_DESCRIPTION 5
#define NMA_PRODUCT_ON_SALE 6
#define NMA_PRODUCT_QUANTITY_IN_STOCK 7
#define NMA_PRODUCT_QUANTITY_REORDER 8
#define NMA_PRODUCT_SHOW_OUT_OF_STOCK 9
#define NMA_PRODUCT_WEIGHT 10
#define NMA_PRODUCT_HEIGHT 11
#define NMA_PRODUCT_WIDTH 12
#define NMA_PRODUCT_LENGTH 13
#define NMA_PRODUCT_HANDLING_SURCHARGE_1ST 14
#define NMA_PRODUCT_HANDLING_SURCHARGE_OTHERS 15
#define NMA_PRODUCT_TAX_RATE 16
#define NMA_PRODUCT_PRICE1 17 /* price and tax mode; 18 to 21 follow */
#define NMA_PRODUCT_PRICE2 18
#define NMA_PRODUCT_PRICE3 19
#define NMA_PRODUCT_PRICE4 20
#define NMA_PRODUCT_PRICE5 21
#define NMA_PRODUCT_LANG_ID 22
#define NMA_PRODUCT_IMAGE_BIG 23
#define NMA_PRODUCT_IMAGE_SMALL 24
#define NMA_PRODUCT_POSITION 25
#define NMA_PRODUCT_ITEM_STATE 26
#define NMA_PRODUCT_ITEM_COMMENT 27
#define NMA_PRODUCT_DAYS_TO_SHIPPING 28
#define NMA_PRODUCT_DISCOUNT_GRID_CODE 29
#define NMA_PRODUCT_CATEGORY1_CODE 30 /* sent with its category only; 31 and 32 follow */
#define NMA_PRODUCT_CATEGORY2_CODE 31
#define NMA_PRODUCT_CATEGORY3_CODE 32
#define NMA_PRODUCT_SELL_OUT_OF_STOCK 33
#define NMA_PRODUCT_STOCK_SCENARIO 34
#define NMA_PRODUCT_SHOW_DAYS_TO_SHIP 35
#define NMA_PRODUCT_SHOW_IN_STOCK_NOTE 36
#define NMA_PRODUCT_SHOW_STOCK_LEVEL 37
#define NMA_PRODUCT_SHOW_OUT_OF_STOCK_ONLY 38
#define NMA_PRODUCT_BRAND 39
#define NMA_PRODUCT_SHIP_PRICE 40
#define NMA_PRODUCT_ECO_TAX_TF 41
#define NMA_PRODUCT_ECO_TAX_TI 42

/* A postal address, as users and orders carry it: 410 bytes. */
typedef struct NMAAddress {
    char address[256];
    char city[51];
    char state[31];
    char zipCode[21];
    char country[51];
} NMAAddress;

/* Users, the shop's customer accounts: 5836 bytes. */
typedef struct NMAUser {
    unsigned int byteCount;
    unsigned char reserved1[8];
    NMAUInt64 fieldMask;
    unsigned char reserved2[8];
    char email[51];                 /* always: the key */
    char firstName[31];
    char lastName[51];
    char password[21];
    char company[51];
    NMAAddress address;             /* NMA_USER_ADDRESS to NMA_USER_COUNTRY */
    char phone[31];
    char fax[31];
    NMAAddress billAddress;         /* NMA_USER_BILL_ADDRESS to NMA_USER_BILL_COUNTRY */
    NMABool removeFromNewsletter;
    char comment[4001];
    char category[4][133];          /* NMA_USER_CATEGORY1 + index */
    unsigned int itemState;
    char itemComment[51];
    unsigned int langId;            /* a MibLangID */
    char vatNumber[17];
    int priceIdx;
    double discount;
    NMABool customerAccount;
    char salesRepCode[7];
    char discountGridCode[7];
    char customerId[31];            /* the host's own id of the customer */
    char accountCode[16];           /* the host's account code */
    char mobilePhone[31];
} NMAUser;

#define NMA_USER_FIRST_NAME 1
#define NMA_USER_LAST_NAME 2
#define NMA_USER_PASSWORD 3
#define NMA_USER_COMPANY 4
#define NMA_USER_ADDRESS 5
#define NMA_USER_CITY 6
#define NMA_USER_STATE 7
#define NMA_USER_ZIP_CODE 8
#define NMA_USER_PHONE 9
#define NMA_USER_FAX 10
#define NMA_USER_COUNTRY 11
#define NMA_USER_BILL_ADDRESS 12
#define NMA_USER_BILL_CITY 13
#define NMA_USER_BILL_STATE 14
#define NMA_USER_BILL_ZIP_CODE 15
#define NMA_USER_BILL_COUNTRY 16
#define NMA_USER_REMOVE_FROM_NEWSLETTER 17
#define NMA_USER_COMMENT 18
#define NMA_USER_CATEGORY1 19 /* 20 to 22 follow */
#define NMA_USER_CATEGORY2 20
#define NMA_USER_CATEGORY3 21
#define NMA_USER_CATEGORY4 22
#define NMA_USER_ITEM_STATE 23
#define NMA_USER_ITEM_COMMENT 24
#define NMA_USER_LANG_ID 25
#define NMA_USER_VAT_NUMBER 26
#define NMA_USER_PRICE_IDX 27
#define NMA_USER_DISCOUNT 28
#define NMA_USER_CUSTOMER_ACCOUNT 29
#define NMA_USER_SALES_REP_CODE 30
#define NMA_USER_DISCOUNT_GRID_CODE 31
#define NMA_USER_CUSTOMER_ID 32
#define NMA_USER_ACCOUNT_CODE 33
#define NMA_USER_MOBILE_PHONE 34

/* Sales representatives: 189 bytes. */
typedef struct NMASalesRep {
    unsigned int byteCount;
    unsigned char reserved1[8];
    NMAUInt64 fieldMask;
    unsigned char reserved2[8];
    char code[7];                   /* always: the key */
    char firstName[31];
    char lastName[51];
    char email[51];
    char password[21];
} NMASalesRep;

#define NMA_SALESREP_FIRST_NAME 1
#define NMA_SALESREP_LAST_NAME 2
#define NMA_SALESREP_EMAIL 3
#define NMA_SALESREP_PASSWORD 4

/* Discount grids: up to five columns, each with a lower step and five values. 650 bytes. */
typedef struct NMADiscountColumn {
    double lowerStep;
    double value[5];
    double unused[8];
} NMADiscountColumn;

typedef struct NMADiscountGrid {
    unsigned int byteCount;
    unsigned char reserved1[8];
    NMAUInt64 fieldMask;
    unsigned char reserved2[8];
    char code[7];                   /* always: the key */
    char name[51];
    MibGridType type;
    NMADiscountColumn column[5];
} NMADiscountGrid;

/* The bits of column c (0 to 4) and of its value v (0 to 4). */
#define NMA_DISCOUNTGRID_VALUE(c, v) (10 * (c) + (v))
#define NMA_DISCOUNTGRID_LOWER_STEP(c) (10 * (c) + 9)
#define NMA_DISCOUNTGRID_TYPE 62
#define NMA_DISCOUNTGRID_NAME 63

/* The command of a record: what the shop does with it. */
#define NMA_COMMAND_ADD_OR_UPDATE 0
#define NMA_COMMAND_DELETE 3
/* A users list begun with this command counts its users for the upload's host request, unless
   NMAUsersSetUserCount gave the count. */
#define NMA_USERS_COMMAND_COUNTED 11

/* ---- Field masks ---------------------------------------------------------------------------- */

/*
 * Each does nothing (and IsSetField gives 0) for a null record or a byte count outside 20 to the
 * record's size: fewer than 20 bytes do not reach the end of the field mask. Field numbers are
 * taken modulo 256, and 64 to 255 name no field.
 */
void NMA_CALL NMAProductsSetFieldToAll(NMAProduct* product);
void NMA_CALL NMAProductsSetSetField(NMAProduct* product, unsigned short field);
void NMA_CALL NMAProductsRemSetField(NMAProduct* product, unsigned short field);
unsigned int NMA_CALL NMAProductsIsSetField(const NMAProduct* product, unsigned short field);
void NMA_CALL NMAUsersSetFieldToAll(NMAUser* user);
void NMA_CALL NMAUsersSetSetField(NMAUser* user, unsigned short field);
void NMA_CALL NMAUsersRemSetField(NMAUser* user, unsigned short field);
unsigned int NMA_CALL NMAUsersIsSetField(const NMAUser* user, unsigned short field);
void NMA_CALL NMASalesRepsSetFieldToAll(NMASalesRep* salesRep);
void NMA_CALL NMASalesRepsSetSetField(NMASalesRep* salesRep, unsigned short field);
void NMA_CALL NMASalesRepsRemSetField(NMASalesRep* salesRep, unsigned short field);
unsigned int NMA_CALL NMASalesRepsIsSetField(const NMASalesRep* salesRep, unsigned short field);
void NMA_CALL NMADiscountGridsSetFieldToAll(NMADiscountGrid* grid);
void NMA_CALL NMADiscountGridsSetSetField(NMADiscountGrid* grid, unsigned short field);
void NMA_CALL NMADiscountGridsRemSetField(NMADiscountGrid* grid, unsigned short field);
unsigned int NMA_CALL NMADiscountGridsIsSetField(const NMADiscountGrid* grid, unsigned short field);

/* ---- A catalogue upload --------------------------------------------------------------------- */

/*
 * NMAConfigBegin opens the catalogue document; each family's list is begun at most once, filled
 * with records and deletions, and ended; NMAConfigEnd closes the document and builds the archive,
 * which the File family then sends or copies; NMAConfigCancel (or NMAConfigDelete) deletes the
 * archive and frees the handle. One upload at a time per user: a second NMAConfigBegin while
 * another is open fails.
 */

/* The handle, or null. The value is not used. */
NMAConfig* NMA_CALL NMAConfigBegin(NMAContext* context, unsigned int value);
/* Closes the document and builds the archive: the same handle, or null on failure. */
NMAConfig* NMA_CALL NMAConfigEnd(NMAConfig* config);
/* Deletes the archive and frees the handle in any case: 1 when the archive is gone, else 0. */
int NMA_CALL NMAConfigCancel(NMAConfig* config);
int NMA_CALL NMAConfigDelete(NMAConfig* config);

/* Begin a family's list (ending another family's list): the same handle, or null. */
NMAConfig* NMA_CALL NMAProductsBegin(NMAConfig* config, unsigned short command,
                                     unsigned short commandCat, int value);
/* flags: bit 0 set when the users are not specific to a sales representative. */
NMAConfig* NMA_CALL NMAUsersBegin(NMAConfig* config, unsigned short command,
                                  unsigned short commandCat, int flags);
NMAConfig* NMA_CALL NMASalesRepsBegin(NMAConfig* config, unsigned short command, int value);
NMAConfig* NMA_CALL NMADiscountGridsBegin(NMAConfig* config, unsigned short command, int value);

/* Add a record to the open list: NMA_SUCCEEDED or NMA_FAILED. */
int NMA_CALL NMAProductsAddProduct(NMAConfig* config, const NMAProduct* product);
int NMA_CALL NMAUsersAddUser(NMAConfig* config, const NMAUser* user);
int NMA_CALL NMASalesRepsAddSalesRep(NMAConfig* config, const NMASalesRep* salesRep);
int NMA_CALL NMADiscountGridsAddDiscountGrid(NMAConfig* config, const NMADiscountGrid* grid);

/* Add the deletion of a key to the open list: NMA_SUCCEEDED or NMA_FAILED. */
int NMA_CALL NMAProductsAddDelProduct(NMAConfig* config, const char* sku);
int NMA_CALL NMAUsersAddDelUser(NMAConfig* config, const char* email);
int NMA_CALL NMASalesRepsAddDelSalesRep(NMAConfig* config, const char* code);
int NMA_CALL NMADiscountGridsAddDelDiscountGrid(NMAConfig* config, const char* code);

/* End the open list, whichever it is: NMA_SUCCEEDED or NMA_FAILED. */
int NMA_CALL NMAProductsEnd(NMAConfig* config);
int NMA_CALL NMAUsersEnd(NMAConfig* config);
int NMA_CALL NMASalesRepsEnd(NMAConfig* config);
int NMA_CALL NMADiscountGridsEnd(NMAConfig* config);

/* The user count that the upload announces, before the archive is built: NMA_SUCCEEDED or
   NMA_FAILED. */
int NMA_CALL NMAUsersSetUserCount(NMAConfig* config, unsigned int count);

/* Shortcuts for an upload of products alone. */
NMAConfig* NMA_CALL NMAProductsBeginList(NMAContext* context, unsigned short command,
                                         unsigned short commandCat, int value);
NMAConfig* NMA_CALL NMAProductsEndList(NMAConfig* config);
int NMA_CALL NMAProductsCancelList(NMAConfig* config);
int NMA_CALL NMAProductsDeleteList(NMAConfig* config);

/* ---- Pictures ------------------------------------------------------------------------------- */

/* Flags of the picture functions. */
#define NMA_IMAGE_DELETE_KEPT_SOURCE 0x1 /* NMAImageFree deletes a source file sent as it is */
#define NMA_IMAGE_DELETE_SOURCE 0x2      /* NMAImageFree deletes the source file, always */

/*
 * A picture for a product record, prepared for its kind's box: a JPEG or GIF file that fits is
 * sent as it is, any other picture is fitted into the box and sent as a JPEG file. 0 when the
 * file cannot be read or prepared, or for a null context, file or name.
 */
NMAImageHandle NMA_CALL NMAImageCreateFromFile(NMAContext* context, const char* path,
                                               MibImageType kind, unsigned int flags);
/* The same from a packed DIB: on Windows its global-memory handle, elsewhere its address. The
   name gives the picture's file name. The DIB stays the caller's. */
NMAImageHandle NMA_CALL NMAImageCreateFromDIB(NMAContext* context, void* dib, const char* name,
                                              MibImageType kind, unsigned int flags);
/* Deletes the prepared file; 0 and a handle already freed are ignored. A picture may be freed
   once the product that uses it has been added. */
void NMA_CALL NMAImageFree(NMAImageHandle image);

/* ---- Sending the archive -------------------------------------------------------------------- */

/* What NMAFileUploadConfigEx tells: 2076 bytes. Any byte count is accepted. */
typedef struct MibUploadInfo {
    unsigned int byteCount;
    unsigned int maxUserCount; /* the number of users that the shop allows */
    unsigned char reserved[2068];
} MibUploadInfo;

/*
 * Sends the archive that NMAConfigEnd built: the shop's task id, or 0 on failure. In handheld
 * mode the archive is copied into the handheld's folder instead, and 1 means success. The info
 * block, when given, is filled once the archive is sent. The value is not used.
 */
unsigned int NMA_CALL NMAFileUploadConfigEx(NMAConfig* config, MibUploadInfo* info,
                                            unsigned int value);
unsigned int NMA_CALL NMAFileUploadConfig(NMAConfig* config, unsigned int value);
unsigned int NMA_CALL NMAFileUploadProducts(NMAConfig* config, unsigned int value);
/* Copies the archive to a file, or into a folder under its own name: NMA_SUCCEEDED or
   NMA_FAILED. The value is not used. */
int NMA_CALL NMAFileSaveConfigTo(NMAConfig* config, const char* destination, unsigned int value);

/* ---- Orders --------------------------------------------------------------------------------- */

/* The customer of an order: 1070 bytes. Every structure below but this one begins with its byte
   count, set by the caller; texts are cut to their width minus one and padded with NUL bytes.
   The country of both addresses is the name, or the two-letter code when the download asks for
   codes; the order carries both forms of both countries. */
typedef struct NMACustomer {
    unsigned int id;                /* customerIdText of the order as a number: 0 when it is none */
    char firstName[31];
    char lastName[51];
    char email[51];
    char company[51];
    char phone[31];
    char fax[31];
    NMAAddress address;
    NMAAddress billAddress;
} NMACustomer;

/* An order: 7848 bytes. */
typedef struct NMAOrder {
    unsigned int byteCount;
    unsigned int id;                /* idText as a number: 0 when it is none */
    unsigned int typePiece;
    char orderDate[32];             /* the user's short date and time; empty without a date */
    char shippingName[101];
    double shippingPrice;
    double shippingTaxRate;
    char paymentName[101];
    unsigned int cardType;
    char cardNumber[31];
    unsigned int cardExpiresMonth;
    unsigned int cardExpiresYear;
    char cardHolderName[51];
    char specialInstructions[4001];
    double totalPrice;
    double salesTaxesTotal;
    double grandTotalPrice;
    unsigned int orderStatusCode;
    unsigned int taxMode;
    unsigned int paymentProcessorCode;
    double discount;
    NMACustomer customer;
    double totalPaid;
    unsigned short internal;
    char tiersCode[16];             /* the customer's account code */
    char shippingCode[8];
    char paymentCode[8];
    char sourceId[12];
    char exchangeDate[32];          /* as orderDate */
    char salesRepCode[7];
    double discountRate;
    double discountAmount;
    char shippingCountryName[51];   /* both forms of both countries, whatever the download asks */
    char shippingCountryCode[3];
    char billingCountryName[51];
    char billingCountryCode[3];
    char mobilePhone[31];           /* the customer's */
    char userAgent[2048];
    char idText[31];                /* as the shop wrote it, blanks included */
    char customerIdText[31];
    double ecoTaxTI;
    char cardSecurityCode[7];
    char prefix[4];
} NMAOrder;

/* A line of an order: 1007 bytes. */
typedef struct NMAOrderLine {
    unsigned int byteCount;
    unsigned int id;
    char sku[41];
    char defaultSku[41];
    char name[101];
    int quantity;                   /* exactQuantity cut toward zero, held to an int's range */
    double price;
    double taxRate;
    double discount;
    char customFieldName[101];
    char customFieldValue[151];
    char option1Name[101];
    char option2Name[101];          /* the two names come before the two values */
    char option1Value[151];
    char option2Value[151];
    double grossPrice;
    double discountValue;
    double exactQuantity;
    double ecoTaxTI;
} NMAOrderLine;

/* A personalised variable of an order or of a line: 1188 bytes. The variables come in the order
   of their names, letter case aside; of two names that differ only in case, one is delivered,
   spelt as first met, with the value met last. */
typedef struct NMAVarPerso {
    unsigned int byteCount;
    unsigned char reserved[128];
    char name[32];
    char value[1024];
} NMAVarPerso;

/* What the shop's answer tells of the site: 2076 bytes. */
typedef struct NMASiteInfos {
    unsigned int byteCount;
    unsigned int maxUserCount;      /* the number of users that the shop allows */
    unsigned char reserved[20];
    char serverText[2048];          /* the shop's text, then a blank and the HTTP server's */
} NMASiteInfos;

#pragma pack(pop)

/* Reading the orders. A download is begun, then its orders are read one by one:

       NMADownload* download = NMAOrderBeginDownload(context, "2026-12-01", "", 0);
       order.byteCount = sizeof order;
       while (NMAOrderGetNextOrder(download, &order) == NMA_RECORD_DELIVERED) {
           ... NMAOrderGetNextVarPerso until NMA_RECORD_NONE_LEFT: the order's variables;
           ... NMAOrderGetNextLine until NMA_RECORD_NONE_LEFT, and after each line
               NMAOrderGetNextVarPerso for that line's variables;
       }
       NMAOrderEndDownload(download);

   NMA_RECORD_NONE_LEFT from NMAOrderGetNextOrder means that the whole answer was read and every
   order delivered; NMA_RECORD_FAILED means that the answer could not be read to its end, or
   that the shop reported errors, and the last error says why. Orders delivered before a failure
   are whole. A call that does not deliver a record leaves the caller's whole structure zeroed,
   its byte count included, so the count must be set again before every call. The handle stays
   valid after a failure and must still be ended, before its API context is. */

/* Bit 0 of a download's flags: the addresses of the orders carry the countries' two-letter codes
   rather than their names. */
#define NMA_ORDERS_COUNTRY_CODES 0x1

/* Sends the orders request for the orders taken between the two dates and reads its answer's
   head. A date is a text in any common form ("2026-12-31", "31/12/2026 18:00"); null or empty
   means no bound, and a text that cannot be read also means no bound. With a file URL as the
   interface URL the file is read instead; in handheld mode, "orders.xml" of the device's
   folder. Null on failure. Progress: MIB_STEP_REQUEST_STARTS, then MIB_STEP_RECEIVING_ORDERS
   while the answer comes in (also during the calls below), and MIB_STEP_ENDED twice at the
   end. */
NMADownload* NMA_CALL NMAOrderBeginDownload(NMAContext* context, const char* dateFrom,
                                            const char* dateTo, unsigned int flags);
/* The same for an orders document in a file. An empty file name reads the file of a file URL,
   else downloads from the shop: it never looks in the handheld's folder. */
NMADownload* NMA_CALL NMAOrderBeginReadFile(NMAContext* context, const char* file,
                                            const char* dateFrom, const char* dateTo,
                                            unsigned int flags);
/* The next order. NMA_ERROR_BAD_INTERFACE_VERSION for a null structure or a byte count of 0 or
   above sizeof(NMAOrder); a smaller count gets that many bytes of the order. */
int NMA_CALL NMAOrderGetNextOrder(NMADownload* download, NMAOrder* order);
/* The next line of the order last delivered: NMA_RECORD_NONE_LEFT after its last line. */
int NMA_CALL NMAOrderGetNextLine(NMADownload* download, NMAOrderLine* line);
/* The next variable of the order last delivered, until its first line has been read; then the
   next variable of the line last delivered. */
int NMA_CALL NMAOrderGetNextVarPerso(NMADownload* download, NMAVarPerso* variable);
/* What the answer tells of the site: NMA_SUCCEEDED or NMA_FAILED. Only the bytes that the byte
   count covers are written; a count of 0 or above sizeof(NMASiteInfos) is refused with
   NMA_ERROR_BAD_INTERFACE_VERSION. */
int NMA_CALL NMAOrderGetSiteInfos(NMADownload* download, NMASiteInfos* infos);
/* Ends a download and frees its handle; the two are the same. */
void NMA_CALL NMAOrderEndDownload(NMADownload* download);
void NMA_CALL NMAOrderEndReadFile(NMADownload* download);

#ifdef __cplusplus
}
#endif

#endif /* NUVMBAPI_H */
