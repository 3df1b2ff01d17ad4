#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "platform/CodePage.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"
#include "system/Catalogue.h"
#include "system/Host.h"
#include "system/Shop.h"

namespace {

using support::Script;
using support::ScriptedServer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The archive's name, as the end-of-upload request announces it.
std::string AnnouncedName(const std::string& request) {
    // A request without the marker gives an empty name, which the caller's length check then
    // rejects.
    const std::string marker = "<file name=\"";
    const size_t start = request.find(marker);
    if (start == std::string::npos) return {};
    const size_t from = start + marker.size();
    // The name ends before the next quote, so name="a.zip" size="9" gives a.zip. Without a closing
    // quote, the rest of the request is returned.
    return request.substr(from, request.find('"', from) - from);
}

// The order of the members matters, since they are constructed in the order of declaration: the
// host needs the URL of a server that exists, and the config needs both the host's context and the
// scratch folder for its picture.
struct Upload {
    support::ScratchFolder scratch;
    ScriptedServer interface;
    host::Host host;
    NMAConfig* config;

    // The interface answers with these scripts; the upload host is the test's own server.
    explicit Upload(std::vector<Script> interfaceScripts, host::Settings settings = {})
        : interface(std::move(interfaceScripts)),
          host(WithInterface(settings, interface)),
          config(catalogue::Build(host.Context(), catalogue::WriteBitmap(scratch))) {}
    // The body runs before the members are destroyed, so the config is cancelled while its host,
    // the server and the scratch folder still exist.
    ~Upload() { NMAConfigCancel(config); }

    // Static, so that it can run in the initializer list before the host exists, and so that a
    // test can use it without an Upload. The settings come by value, and the caller's copy stays
    // as it was.
    static host::Settings WithInterface(host::Settings settings, const ScriptedServer& server) {
        // Only a null URL is filled in; one that the test chose is kept.
        if (!settings.interfaceURL) settings.interfaceURL = server.Url("/xml");
        // No backup unless the test gives one.
        if (!settings.backupURL) settings.backupURL = "";
        return settings;
    }
};

// Follows one successful upload from end to end and compares the three requests with each other,
// with the saved archive and with the expected document.
TEST(Upload, TheCatalogueGoesOutInThreeRequestsAndTheTaskIdComesBack) {
    support::ScriptedServer uploads({shop::Exchange(shop::UploadAnswer())});
    // The scripts are in the order of the connections: the first answers the host request, the
    // second the announcement.
    Upload upload({shop::Exchange(shop::HostsAnswer(uploads.Port())),
                   shop::Exchange(shop::EndAnswer(shop::kTaskId))});
    ASSERT_NE(upload.config, nullptr);
    MibUploadInfo info{};
    info.byteCount = sizeof info;

    EXPECT_EQ(NMAFileUploadConfigEx(upload.config, &info, 0), shop::kTaskId);
    EXPECT_EQ(upload.host.ErrorCode(), NMA_ERROR_NONE);
    EXPECT_EQ(unsigned{info.maxUserCount}, 40u);
    // ElementsAre fixes both the order and the number of the steps, so a step reported twice fails
    // too.
    EXPECT_THAT(upload.host.Steps(), ElementsAre(MIB_STEP_UPLOAD_STARTS, MIB_STEP_SENDING_ARCHIVE,
                                                 MIB_STEP_REQUEST_STARTS, MIB_STEP_ENDED));

    const std::string hostRequest = upload.interface.Received(0);
    EXPECT_THAT(hostRequest, testing::StartsWith("GET /xml HTTP/1.0\r\n"));
    EXPECT_THAT(hostRequest, HasSubstr("\r\nUser-Agent: Demo/15.0.3 "));
    // The language id depends on the machine that runs the test, so the expected requests take it
    // from the host helper rather than from a constant.
    const std::string language = host::LanguageId();
    // The password is s3cr&t<pw>, and it has to arrive escaped because it stands in an XML
    // attribute.
    EXPECT_THAT(hostRequest, HasSubstr("<task code=\"1\" langid=\"" + language +
                                       "\" sitename=\"shop1\" sitepw=\"s3cr&amp;t&lt;pw&gt;\" "
                                       "nuvusercount=\"1\"/>"));

    // The archive that was sent is the one that the engine keeps, and holds the document and
    // the picture that it names.
    const std::string saved = upload.scratch.PathOf("saved.zip");
    // Saving works after the upload as well, which gives the test a copy of the archive to look
    // for in the body of the POST.
    ASSERT_EQ(NMAFileSaveConfigTo(upload.config, saved.c_str(), 0), NMA_SUCCEEDED);
    const std::string archive = host::ReadFile(upload.scratch.Path() + "/saved.zip");
    // An empty string is a substring of any text, so without this check the comparison with the
    // POST could pass on an unread file.
    ASSERT_FALSE(archive.empty());
    const std::string post = uploads.Received(0);
    EXPECT_THAT(post, testing::StartsWith("POST /upload HTTP/1.0\r\n"));
    EXPECT_THAT(post, HasSubstr("Content-Type: multipart/form-data; boundary="));
    EXPECT_THAT(post, HasSubstr("name=\"file\"; filename=\""));
    EXPECT_THAT(post, HasSubstr(archive));

    // The picture went in when its product was added, the document at the end.
    const auto entries = host::ReadArchive(upload.scratch.Path() + "/saved.zip");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "dot.jpg");
    // A JPEG stream begins with these three bytes, so the entry has JPEG content and not just the
    // extension.
    EXPECT_THAT(entries[0].bytes, testing::StartsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(entries[1].name, "data.xml");
    EXPECT_EQ(entries[1].bytes, catalogue::ExpectedDocument("dot.jpg"));

    const std::string endRequest = upload.interface.Received(1);
    const std::string name = AnnouncedName(endRequest);
    // The site name, the UTC time to the millisecond, ".zip".
    ASSERT_EQ(name.size(), std::string("shop1").size() + 18 + std::string(".zip").size());
    EXPECT_TRUE(name.starts_with("shop1") && name.ends_with(".zip"));
    // The name has 5 + 18 + 4 = 27 characters. The search starts after shop1 at 5, passes the
    // digits at 5 to 22 and has to stop at the dot, at 27 - 4 = 23.
    EXPECT_EQ(name.find_first_not_of("0123456789", 5), name.size() - 4) << name;
    // The name is made at run time, so it is read from the announcement and then looked for in the
    // POST: both requests must carry the same one.
    EXPECT_THAT(post, HasSubstr("filename=\"" + name + "\""));
    EXPECT_THAT(endRequest, HasSubstr("<task code=\"100\" langid=\"" + language +
                                      "\" sitename=\"shop1\" sitepw=\"s3cr&amp;t&lt;pw&gt;\">"));
    // The size is that of the archive in bytes, and host id 7 is the one that the interface gave
    // in its first answer.
    EXPECT_THAT(endRequest, HasSubstr("<file name=\"" + name + "\" size=\"" +
                                      std::to_string(archive.size()) + "\" hostid=\"7\"/>"));
    EXPECT_THAT(endRequest, HasSubstr("<report email=\"owner@shop1.example\"/>"));
    EXPECT_EQ(upload.interface.Failures(), "");
    EXPECT_EQ(uploads.Failures(), "");
}

// One way for a site to fail, with the code and the text that the host must get. Each row replaces
// either the interface's first answer or the upload host's answer, not both.
struct SiteError {
    const char* what;
    std::string hostAnswer;    // empty: the usual one
    std::string uploadAnswer;  // empty: none is asked for
    int code;
    const char* french;
    const char* german;
};

// Runs every row with fresh servers and a fresh config, so no error is carried over from one row
// to the next.
TEST(Upload, EachSiteErrorReachesTheHostInItsLanguage) {
    // Wraps the inner XML in a complete answer. The version is a parameter only for the row that
    // sends 2 in place of 1.
    const auto response = [](const std::string& inside, const char* version = "1") {
        return shop::Answer("<?xml version=\"1.0\"?><response version=\"" + std::string(version) +
                            "\">" + inside + "</response>");
    };
    // In the first row, code 10 has no msg and gets a text in the host's language, while code 99
    // shows its own msg, Quota. Each of the two stands on a line of its own after the heading.
    const SiteError errors[] = {
        {"errors with and without their text",
         response("<task status=\"0\"><errors><error code=\"10\"/>"
                  "<error code=\"99\" msg=\"Quota\"/></errors></task>"),
         "", NMA_ERROR_SITE,
         u"Le serveur distant a renvoyé une erreur : \r\n Nom du site invalide\r\n Quota"_ansi,
         u"Der Mibelo-Server hat einen Fehler zurückgesandt :\r\n Ungültiger Site-Name\r\n "
         u"Quota"_ansi},
        {"a failure without errors", response("<task status=\"3\"/>"), "", NMA_ERROR_SITE,
         u"Le serveur distant a renvoyé une erreur : <pas de description de l'erreur>"_ansi,
         u"Der Mibelo-Server hat einen Fehler zurückgesandt : <keine Fehlerbeschreibung>"_ansi},
        {"another version", response("<task status=\"1\"/>", "2"), "", NMA_ERROR_BAD_VERSION,
         u"La version de la réponse n'est pas correcte !"_ansi,
         u"Die Version der Antwort ist nicht korrekt !"_ansi},
        {"no task", response(""), "", NMA_ERROR_INTERNAL, "Erreur interne !", "Interner Fehler !"},
        {"only hosts of another protocol",
         response("<task status=\"1\"><hosts><host id=\"1\" protocol=\"ftp\" address=\"x\"/>"
                  "</hosts></task>"),
         "", NMA_ERROR_NO_SERVER,
         u"Il n'y a pas de serveur disponible pour envoyer les données !"_ansi,
         u"Es steht für den Versand der Daten kein Server bereit !"_ansi},
        {"an archive too big", "", shop::UploadAnswer(" errcode=\"2\""), NMA_ERROR_ARCHIVE_TOO_BIG,
         u"Le fichier compressé est trop grand pour être envoyé sur le site, vous devez découper "
         u"votre envoi en plusieurs parties..."_ansi,
         u"Die komprimierte Datei ist zu groß, um an die Site gesendet zu werden; Sie müssen Ihre "
         u"Sendung in mehrere Teile aufteilen..."_ansi},
        {"a write failure", "", shop::UploadAnswer(" errcode=\"4\""), NMA_ERROR_SERVER_WRITE,
         u"Le serveur a rencontré une erreur lors de l'écriture du fichier sur le disque. Soit il "
         u"y a un problème sur le serveur (disque plein par exemple), soit le fichier est infecté "
         u"par un virus !"_ansi,
         u"Der Server ist beim Schreiben der Datei auf die Festplatte auf einen Fehler gestoßen. "
         u"Entweder gibt es ein Problem auf dem Server (zum Beispiel eine volle Festplatte), oder "
         u"die Datei ist mit einem Virus infiziert !"_ansi},
        {"an upload answer without its code", "", shop::UploadAnswer(""), NMA_ERROR_INTERNAL,
         "Erreur interne !", "Interner Fehler !"},
    };
    for (const auto& error : errors) {
        SCOPED_TRACE(error.what);
        // A row that fails at the interface leaves this list empty, so its upload host has no
        // exchange to play.
        std::vector<Script> uploadScripts;
        if (!error.uploadAnswer.empty())
            uploadScripts.push_back(shop::Exchange(error.uploadAnswer));
        ScriptedServer uploads(std::move(uploadScripts));
        // There is one script only, because no row gets as far as the announcement.
        Upload upload({shop::Exchange(error.hostAnswer.empty() ? shop::HostsAnswer(uploads.Port())
                                                               : error.hostAnswer)});
        ASSERT_NE(upload.config, nullptr);

        // A failed upload returns 0 in place of a task id; the reason is found only on the host.
        EXPECT_EQ(NMAFileUploadConfig(upload.config, 0), 0u);
        EXPECT_EQ(upload.host.ErrorCode(), error.code);
        EXPECT_EQ(upload.host.ErrorText(), host::InGerman() ? error.german : error.french);
        EXPECT_EQ(upload.host.Steps().back(), unsigned{MIB_STEP_ENDED});
        // Nothing is announced after a failure.
        EXPECT_EQ(upload.interface.Connections(), 1u);
    }
}

// Both tries at the interface are reset, and the backup then serves the whole conversation with
// it, both the hosts and the announcement.
TEST(Upload, AnInterfaceThatFailsIsTriedTwiceThenTheBackup) {
    ScriptedServer uploads({shop::Exchange(shop::UploadAnswer())});
    ScriptedServer backup({shop::Exchange(shop::HostsAnswer(uploads.Port())),
                           shop::Exchange(shop::EndAnswer(shop::kTaskId))});
    host::Settings settings;
    settings.backupURL = backup.Url("/backup");
    Upload upload({Script().Reset(), Script().Reset()}, settings);
    ASSERT_NE(upload.config, nullptr);

    EXPECT_EQ(NMAFileUploadConfig(upload.config, 0), shop::kTaskId);
    EXPECT_EQ(upload.interface.Connections(), 2u);
    EXPECT_THAT(backup.Received(0), HasSubstr("<task code=\"1\""));
    // The announcement goes where the hosts came from.
    EXPECT_THAT(backup.Received(1), HasSubstr("<task code=\"100\""));
}

// WithInterface sets an empty backup URL here. The interface then gets a single connection, not
// the two that it gets when there is a backup.
TEST(Upload, WithoutABackupOneFailureEndsTheUpload) {
    Upload upload({Script().Reset()});
    ASSERT_NE(upload.config, nullptr);

    EXPECT_EQ(NMAFileUploadConfig(upload.config, 0), 0u);
    EXPECT_NE(upload.host.ErrorCode(), NMA_ERROR_NONE);
    EXPECT_EQ(upload.interface.Connections(), 1u);
}

// Cancels at three successive steps. The number of interface connections shows how far the upload
// came: none at the start, and one once the hosts are known, even when the archive has already
// been sent.
TEST(Upload, ACancelAtEachStepEndsTheUploadAsCancelled) {
    struct Case {
        unsigned step;
        size_t interfaceConnections;  // requests that reached the interface
    };
    for (const Case& cancel : {Case{MIB_STEP_UPLOAD_STARTS, 0}, Case{MIB_STEP_SENDING_ARCHIVE, 1},
                               Case{MIB_STEP_REQUEST_STARTS, 1}}) {
        SCOPED_TRACE(cancel.step);
        // Both servers are scripted for a full success, so only the cancel can end the upload
        // early.
        ScriptedServer uploads({shop::Exchange(shop::UploadAnswer())});
        Upload upload({shop::Exchange(shop::HostsAnswer(uploads.Port())),
                       shop::Exchange(shop::EndAnswer(shop::kTaskId))});
        ASSERT_NE(upload.config, nullptr);
        upload.host.CancelAt(cancel.step);
        MibUploadInfo info{};
        info.byteCount = sizeof info;

        EXPECT_EQ(NMAFileUploadConfigEx(upload.config, &info, 0), 0u);
        EXPECT_EQ(upload.host.ErrorCode(), NMA_ERROR_CANCELLED);
        EXPECT_EQ(upload.host.Steps().back(), unsigned{MIB_STEP_ENDED});
        EXPECT_EQ(upload.interface.Connections(), cancel.interfaceConnections);
        // Only a sent archive tells the site's user count.
        EXPECT_EQ(unsigned{info.maxUserCount}, cancel.step == MIB_STEP_REQUEST_STARTS ? 40u : 0u);
    }
}

// The config comes straight from NMAConfigBegin with nothing built in it. That is why the test
// does without Upload, whose constructor builds the catalogue.
TEST(Upload, NothingIsSentBeforeTheArchiveIsBuilt) {
    ScriptedServer interface({});
    host::Host host(Upload::WithInterface({}, interface));
    NMAConfig* config = NMAConfigBegin(host.Context(), 0);
    ASSERT_NE(config, nullptr);

    EXPECT_EQ(NMAFileUploadConfig(config, 0), 0u);
    EXPECT_EQ(host.ErrorCode(), NMA_ERROR_INTERNAL);
    EXPECT_EQ(interface.Connections(), 0u);
    // No Upload owns this config, so the test cancels it itself, while the host is still alive.
    EXPECT_EQ(NMAConfigCancel(config), 1);
}

}  // namespace
