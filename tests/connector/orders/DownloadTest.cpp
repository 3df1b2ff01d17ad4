#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/orders/CMibOrdersDownloadEngine.h"
#include "messages/Message.h"
#include "support/Faults.h"
#include "support/Scratch.h"

namespace {

constexpr int32_t kDelivered = NMA_RECORD_DELIVERED;
constexpr int32_t kNoneLeft = NMA_RECORD_NONE_LEFT;
constexpr int32_t kFailed = NMA_RECORD_FAILED;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Two orders: the first with its variables and two lines, the second with none.
constexpr char kTwoOrders[] =
    R"(<order id="101"><nuvvarpersos><varperso name="gift" value="yes"/>)"
    R"(<varperso name="Colour" value="red"/></nuvvarpersos>)"
    R"(<items><item id="1" sku="A-1"><nuvvarpersos><varperso name="size" value="L"/>)"
    R"(</nuvvarpersos></item><item id="2" sku="B-2"/></items></order>)"
    R"(<order id="102"/>)";

// A service answer whose task has `task` for its attributes, with `orders` as its orders
// element's content and `after` after it.
std::string Answer(const std::string& orders, const std::string& task = R"(status="1")",
                   const std::string& after = "") {
    return kDeclaration + std::string(R"(<response version="1" nuvserver="Shop &amp; co">)") +
           "<task id=\"9\" nuvmaxusercount=\"25\" " + task + ">" +
           R"(<orders version="1" datebegin="2026-12-01T00:00:00">)" + orders + "</orders>" +
           after + "</task></response>";
}

// Records are read back at their byte offsets, as the host reads them.
template <class Block>
Block Blank() {
    Block block;
    std::memset(&block, 0, sizeof block);
    block.byteCount = sizeof block;
    return block;
}

std::string Text(const char* field, size_t width) {
    return {field, strnlen(field, width)};
}

class Download : public testing::Test {
protected:
    Download() : context_(Params()) {}

    static NUVMbAPIInitParams Params() {
        NUVMbAPIInitParams params = MakeInitParams("shop1", "s3cret", "Books");
        params.useSystemProxy = 0;
        return params;
    }

    // A download of `document`, written into a file; null when Begin fails.
    std::unique_ptr<CMibOrdersDownloadEngine> Begin(const std::string& document,
                                                    uint32_t flags = 0) {
        const std::string path = scratch_.AddFile("orders.xml", document);
        return BeginOrdersDownload(context_, Chaine(path), nullptr, nullptr, flags);
    }

    int32_t NextOrder(CMibOrdersDownloadEngine& engine, std::string* id = nullptr) {
        NMAOrder order = Blank<NMAOrder>();
        const int32_t result = engine.NextOrder(&order);
        if (id != nullptr) *id = Text(order.idText, sizeof order.idText);
        return result;
    }

    int32_t NextLine(CMibOrdersDownloadEngine& engine, std::string* sku = nullptr) {
        NMAOrderLine line = Blank<NMAOrderLine>();
        const int32_t result = engine.NextLine(&line);
        if (sku != nullptr) *sku = Text(line.sku, sizeof line.sku);
        return result;
    }

    int32_t NextVarPerso(CMibOrdersDownloadEngine& engine, std::string* name = nullptr) {
        NMAVarPerso variable = Blank<NMAVarPerso>();
        const int32_t result = engine.NextVarPerso(&variable);
        if (name != nullptr) *name = Text(variable.name, sizeof variable.name);
        return result;
    }

    int32_t LastError() const { return context_.GetLastErrorCode(); }
    std::string LastText() const { return std::string(context_.GetLastErrorText().View()); }

    support::ScratchFolder scratch_;
    CNUVMbAPIInfos context_;
};

TEST_F(Download, GivesEachOrderThenItsVariablesThenEachLineWithItsOwn) {
    auto engine = Begin(Answer(kTwoOrders));
    ASSERT_NE(engine, nullptr) << LastText();
    std::string text;

    EXPECT_EQ(NextLine(*engine), kNoneLeft);
    EXPECT_EQ(NextVarPerso(*engine), kNoneLeft);

    ASSERT_EQ(NextOrder(*engine, &text), kDelivered);
    EXPECT_EQ(text, "101");
    // The order's variables, in the order of their names whatever their case.
    EXPECT_EQ(NextVarPerso(*engine, &text), kDelivered);
    EXPECT_EQ(text, "Colour");
    EXPECT_EQ(NextVarPerso(*engine, &text), kDelivered);
    EXPECT_EQ(text, "gift");
    EXPECT_EQ(NextVarPerso(*engine), kNoneLeft);

    EXPECT_EQ(NextLine(*engine, &text), kDelivered);
    EXPECT_EQ(text, "A-1");
    EXPECT_EQ(NextVarPerso(*engine, &text), kDelivered);
    EXPECT_EQ(text, "size");
    EXPECT_EQ(NextVarPerso(*engine), kNoneLeft);
    EXPECT_EQ(NextLine(*engine, &text), kDelivered);
    EXPECT_EQ(text, "B-2");
    EXPECT_EQ(NextVarPerso(*engine), kNoneLeft);
    EXPECT_EQ(NextLine(*engine), kNoneLeft);

    ASSERT_EQ(NextOrder(*engine, &text), kDelivered);
    EXPECT_EQ(text, "102");
    EXPECT_EQ(NextVarPerso(*engine), kNoneLeft);
    EXPECT_EQ(NextLine(*engine), kNoneLeft);

    EXPECT_EQ(NextOrder(*engine), kNoneLeft);
    EXPECT_EQ(NextOrder(*engine), kNoneLeft);
    EXPECT_EQ(NextLine(*engine), kNoneLeft);
    EXPECT_EQ(LastError(), 0);
}

TEST_F(Download, ErrorsThatFollowTheOrdersFailTheLastCall) {
    const std::string after =
        R"(<errors><error code="30"/><error code="99" msg="try later"/></errors>)";
    auto engine = Begin(Answer(kTwoOrders, R"(status="3")", after));
    ASSERT_NE(engine, nullptr) << LastText();

    EXPECT_EQ(NextOrder(*engine), kDelivered);
    EXPECT_EQ(NextOrder(*engine), kDelivered);
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(NextOrder(*engine), kFailed);
        EXPECT_EQ(LastError(), static_cast<int32_t>(Message::SiteError));
        EXPECT_EQ(LastText(), std::string(Chaine(Message::SiteError).View()) + "\r\n " +
                                  std::string(Chaine(Message::SiteTooManyOrders).View()) +
                                  "\r\n try later");
    }
}

TEST_F(Download, AnAnswerWithoutOrdersIsEmptyOnlyWhenTheShopSaysSo) {
    const std::string document = kDeclaration + std::string(R"(<response version="1">)");
    struct Case {
        const char* task;
        bool begins;
        Message failure;
    };
    const std::vector<Case> cases = {
        {R"(<task status="1"/>)", true, {}},
        {R"(<task status="3"><errors><error code="10"/></errors></task>)", false,
         Message::SiteError},
        {R"(<task/>)", false, Message::SiteInternalError},
        {R"(<task status="1"><orders version="2"/></task>)", false, Message::SiteBadVersion},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.task);
        auto engine = Begin(document + test.task + "</response>");
        ASSERT_EQ(engine != nullptr, test.begins);
        if (engine) {
            EXPECT_EQ(NextOrder(*engine), kNoneLeft);
        } else {
            EXPECT_EQ(LastError(), static_cast<int32_t>(test.failure));
        }
    }
    EXPECT_EQ(LastText(), std::string(Chaine(Message::SiteBadVersion).View()));
}

TEST_F(Download, ACutAnswerNeverEndsAsIfWhole) {
    const std::string whole = Answer(kTwoOrders);
    const size_t firstEnds = whole.find("</order>") + std::strlen("</order>");
    const size_t secondEnds = whole.find("/>", whole.find(R"(id="102")")) + 2;
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        auto engine = Begin(whole.substr(0, length));
        if (!engine) continue;
        std::vector<std::string> ids;
        std::string id;
        int32_t result = kDelivered;
        while ((result = NextOrder(*engine, &id)) == kDelivered) ids.push_back(id);

        EXPECT_EQ(result, kFailed);
        EXPECT_NE(LastError(), 0);
        const size_t wholeOrders = (length >= firstEnds ? 1 : 0) + (length >= secondEnds ? 1 : 0);
        EXPECT_EQ(ids.size(), wholeOrders);
        EXPECT_EQ(NextOrder(*engine), kFailed);
        EXPECT_EQ(NextLine(*engine), kNoneLeft);
    }
}

TEST_F(Download, AnOrderThatFailsToBeReadFailsEveryLaterCall) {
    const std::string document = Answer(kTwoOrders);
    for (uint32_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        auto engine = Begin(document);
        ASSERT_NE(engine, nullptr) << LastText();
        std::string id;
        {
            const support::AllocationWatch watch(n);
            try {
                ASSERT_EQ(NextOrder(*engine, &id), kDelivered);
                EXPECT_EQ(id, "101");
                break;
            } catch (const std::bad_alloc&) {  // NOLINT(bugprone-empty-catch): checked below
            }
        }
        for (int call = 0; call < 2; ++call) {
            EXPECT_THROW(NextOrder(*engine), std::bad_alloc);
            EXPECT_EQ(NextLine(*engine), kNoneLeft);
            EXPECT_EQ(NextVarPerso(*engine), kNoneLeft);
        }
        if (HasFailure()) break;
    }
}

TEST_F(Download, TheSiteInformationStaysWithinTheByteCount) {
    auto engine = Begin(Answer(""));
    ASSERT_NE(engine, nullptr) << LastText();
    const size_t textAt = offsetof(NMASiteInfos, serverText);
    for (const uint32_t count : {4U, 6U, static_cast<uint32_t>(textAt), uint32_t(textAt + 3),
                                 static_cast<uint32_t>(sizeof(NMASiteInfos))}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bytes(sizeof(NMASiteInfos), 0xAA);
        std::memcpy(bytes.data(), &count, sizeof count);
        auto* infos = reinterpret_cast<NMASiteInfos*>(bytes.data());

        ASSERT_TRUE(engine->GetSiteInfos(infos));

        NMASiteInfos expected{};
        expected.byteCount = count;
        expected.maxUserCount = 25;
        std::strcpy(expected.serverText, "Shop & co");
        std::vector<uint8_t> wanted(sizeof(NMASiteInfos), 0xAA);
        std::memcpy(wanted.data(), &expected, count);
        EXPECT_EQ(bytes, wanted);
    }
}

}  // namespace
