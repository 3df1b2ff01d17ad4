#include "inet/EInetException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/File.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

struct Box {
    std::string text;
    int32_t helpContext;
};

std::vector<Box> boxes;

}  // namespace

extern "C" void __wrap__ZN8platform9ShowErrorEPKci(const char* text, int32_t helpContext) {
    boxes.push_back({text, helpContext});
}

namespace {

constexpr auto kNoMessage = EInetException::kNoMessage;

int32_t CodeOf(Message id) {
    return static_cast<int32_t>(id);
}

// The error of opening a file that is not there, with the file's name.
EInetFileError MissingFile(const support::ScratchFolder& folder) {
    const std::string path = folder.PathOf("missing.xml");
    platform::File file;
    const platform::Error error =
        file.Open(path.c_str(), platform::File::Access::Read, platform::File::Share::Read,
                  platform::File::Creation::OpenExisting);
    EXPECT_TRUE(error.IsFileNotFound());
    return EInetFileError::FromSystem(error, Chaine(path.c_str()));
}

TEST(InetException, CarriesTheCodeAndTheTextOfTheUsersLanguage) {
    const struct {
        EInetException failure;
        int32_t code;
        const char* message;
    } cases[] = {
        {EInetException(Message::InetTimedOut), 28142, u"Délai d'attente dépassé !"_ansi},
        {EInetException(static_cast<Message>(0), GetResourceModule()), 0, ""},
        {EInetException(static_cast<Message>(kNoMessage), GetResourceModule()), kNoMessage, ""},
        {EInetException(Chaine("Pas de réseau")), kNoMessage, "Pas de réseau"},
        {EInetException(Chaine()), kNoMessage, ""},
        // The code stays when the tables lack its text.
        {EInetException(static_cast<Message>(28199)), 28199, ""},
        {EInetCancelException(), 28146, u"Opération abandonnée par l'utilisateur !"_ansi},
        {EInetStreamException(Message::InetEncodingUndetermined), 28139,
         u"Impossible de déterminer le type d'encodage du document !"_ansi},
        {EInetHTTPException(Message::InetBadHttpResponseHead), 28140,
         u"L'entête de la réponse HTTP n'est pas correct !"_ansi},
        {EInetHTTPStatusException(404), 28145, u"Le serveur HTTP a renvoyé une erreur 404 !"_ansi},
        // No system has words for this one.
        {EInetWinErrException(0xDEADu), kNoMessage, "Erreur Windows : 57005"},
        {EInetWinErrStreamException(0xDEADu), kNoMessage, "Erreur Windows : 57005"},
    };
    for (const auto& [failure, code, message] : cases) {
        EXPECT_EQ(failure.GetCode(), code) << message;
        EXPECT_EQ(failure.GetMessage(), message) << code;
    }
}

TEST(InetException, ASystemErrorHasTheSystemsWords) {
    const support::ScratchFolder folder;
    const platform::Error error = MissingFile(folder).system;
    const std::string words = error.Text();
    ASSERT_FALSE(words.empty());

    const EInetWinErrException failure(error);
    EXPECT_EQ(failure.GetCode(), kNoMessage);
    EXPECT_EQ(failure.GetMessage().View(), words);
    EXPECT_EQ(EInetWinErrStreamException(error.code).GetMessage().View(), words);
}

// The engines catch the base class, and the narrower clauses must still tell the layers apart.
TEST(InetException, EachMemberIsCaughtAsItsLayer) {
    const auto layer = [](auto thrown) {
        try {
            throw thrown;
        } catch (const EInetHTTPException&) {
            return "http";
        } catch (const EInetStreamException&) {
            return "stream";
        } catch (const EInetException&) {
            return "base";
        }
    };
    EXPECT_STREQ(layer(EInetCancelException()), "base");
    EXPECT_STREQ(layer(EInetWinErrException(1u)), "base");
    EXPECT_STREQ(layer(EInetWinErrStreamException(1u)), "stream");
    EXPECT_STREQ(layer(EInetFileStreamException(EInetFileError{})), "stream");
    EXPECT_STREQ(layer(EInetHTTPStatusException(500)), "http");

    try {
        throw EInetHTTPStatusException(503);
    } catch (const EInetException& failure) {
        EXPECT_EQ(failure.GetCode(), 28145);
        EXPECT_EQ(failure.GetMessage(), u"Le serveur HTTP a renvoyé une erreur 503 !"_ansi);
    }
}

TEST(InetException, ACopyKeepsTheCodeAndSharesTheText) {
    const EInetException original(Message::InetHostNotFound);
    const EInetException copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.GetCode(), 28141);
    EXPECT_EQ(copy.GetMessage().c_str(), original.GetMessage().c_str());
}

TEST(InetFileStreamException, WithTheSystemsWordsGivesThemAndTheFileName) {
    const support::ScratchFolder folder;
    const EInetFileError error = MissingFile(folder);
    EXPECT_EQ(error.cause, EInetFileError::Cause::FileNotFound);

    const EInetFileStreamException failure(error);
    EXPECT_EQ(failure.GetCode(), CodeOf(Message::InetFileAccessFailedWith));
    const std::string message(failure.GetMessage().View());
    EXPECT_TRUE(message.starts_with(u"Erreur lors de l'accès au fichier : "_ansi)) << message;
    EXPECT_NE(message.find(error.fileName.View()), std::string::npos) << message;
    EXPECT_EQ(failure.GetFileError().fileName, error.fileName);
    EXPECT_EQ(failure.GetFileError().system.code, error.system.code);
}

TEST(InetFileStreamException, WithoutTheSystemsWordsSaysThatAFileFailed) {
    for (const EInetFileError& error : {
             EInetFileError{EInetFileError::Cause::EndOfFile, {}, Chaine("C:\\a.xml")},
             EInetFileError{},
         }) {
        const EInetFileStreamException failure(error);
        EXPECT_EQ(failure.GetCode(), kNoMessage);
        EXPECT_EQ(failure.GetMessage(),
                  u"Une erreur s'est produite lors de l'accès au fichier !"_ansi);
        EXPECT_EQ(failure.GetFileError().cause, error.cause);
    }
}

TEST(InetFileStreamException, ALongDescriptionIsCut) {
    const EInetFileError error{EInetFileError::Cause::Generic, MissingFile({}).system,
                               Chaine('x', 5'000)};
    const EInetFileStreamException failure(error);
    const Chaine prefix(u"Erreur lors de l'accès au fichier : "_ansi);
    EXPECT_EQ(failure.GetMessage().GetLength(), prefix.GetLength() + 771);
}

TEST(InetFileStreamException, ACopyHoldsItsOwnDetails) {
    auto* source = new EInetFileStreamException(
        EInetFileError{EInetFileError::Cause::SharingViolation, {}, Chaine("C:\\b.xml")});
    const EInetFileStreamException copy = *source;
    EXPECT_NE(&copy.GetFileError(), &source->GetFileError());
    delete source;
    EXPECT_EQ(copy.GetFileError().fileName, "C:\\b.xml");
    EXPECT_EQ(copy.GetFileError().cause, EInetFileError::Cause::SharingViolation);

    EInetFileStreamException assigned(EInetFileError{});
    assigned = copy;
    EXPECT_EQ(assigned.GetFileError().fileName, "C:\\b.xml");
    EXPECT_NE(&assigned.GetFileError(), &copy.GetFileError());
}

// A member of the family whose code and text are set apart, as a derived class may.
struct Coded : EInetException {
    Coded(int32_t code, const char* text) : EInetException(Chaine(text)) { SetCode(code); }
};

TEST(InetException, ReportErrorShowsTheMessageUnderTheCode) {
    const struct {
        Coded failure;
        const char* text;
        int32_t helpContext;
    } cases[] = {
        // An empty message borrows the text of its code for the box.
        {{28142, ""}, u"Délai d'attente dépassé !"_ansi, 28142},
        {{0, "Texte"}, "Texte", kNoMessage},
        {{kNoMessage, "Texte"}, "Texte", kNoMessage},
        {{28145, "Erreur 404"}, "Erreur 404", 28145},
        {{0, ""}, "", kNoMessage},
    };
    for (const auto& [failure, text, helpContext] : cases) {
        boxes.clear();
        const Chaine message = failure.GetMessage();
        failure.ReportError(0);
        ASSERT_EQ(boxes.size(), 1U) << text;
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].helpContext, helpContext) << text;
        EXPECT_EQ(failure.GetMessage().c_str(), message.c_str());
    }
}

TEST(InASpanishMachine, TheTextsAreSpanish) {
    EXPECT_EQ(EInetHTTPStatusException(500).GetMessage(),
              u"¡ El servidor HTTP ha enviado un error 500 !"_ansi);
    EXPECT_EQ(EInetCancelException().GetMessage(), u"¡ Operación abandonada por el usuario !"_ansi);
    EXPECT_EQ(EInetException(Message::InetUtf8EmptySequence).GetMessage(),
              u"La codificación UTF-8 no está correcta (carácter >128 aislado)"_ansi);
}

TEST(InAGermanMachine, TheTextsAreGerman) {
    EXPECT_EQ(EInetHTTPStatusException(500).GetMessage(),
              u"Der HTTP-Server hat einen 500-Fehler zurückgegeben!"_ansi);
    EXPECT_EQ(EInetCancelException().GetMessage(), u"Vorgang vom Benutzer abgebrochen!"_ansi);
}

}  // namespace
