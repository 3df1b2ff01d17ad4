#include "inet/EInetURL.h"

#include <gtest/gtest.h>

#include "support/Texts.h"

namespace {

using Form = EInetURL::Form;
using Split = EInetURL::Split;
using Slash = EInetURL::Slash;

// The decoded parts of a URL, as one text that a failure shows whole.
std::string Parts(const EInetURL& url) {
    Chaine scheme, host, user, password, path, query, fragment;
    url.GetScheme(scheme, EInetURL::Guess::No);
    url.GetHost(host);
    url.GetUser(user);
    url.GetPassword(password);
    url.GetPath(path);
    url.GetQuery(query);
    url.GetFragment(fragment);
    return std::string(scheme.View()) + " | " + std::string(host.View()) + " | " +
           std::to_string(url.GetPort(EInetURL::DefaultPort::No)) + " | " +
           std::string(user.View()) + " | " + std::string(password.View()) + " | " +
           std::string(path.View()) + " | " + std::string(query.View()) + " | " +
           std::string(fragment.View());
}

Chaine Formatted(const EInetURL& url,
                 EInetURL::Credentials credentials = EInetURL::Credentials::Included) {
    Chaine out;
    return url.Format(out, EInetURL::SchemeForm::Full, credentials);
}

TEST(EInetURL, EncodingKeepsOnlyUnreservedBytes) {
    struct Case {
        const char* text;
        Slash slash;
        const char* encoded;
    };
    for (const auto& [text, slash, encoded] : {
             Case{"a b/c", Slash::Encode, "a%20b%2Fc"},
             Case{"a b/c", Slash::Keep, "a%20b/c"},
             Case{"Az09.~-_", Slash::Encode, "Az09.~-%5F"},
             Case{"\xC9?&=%", Slash::Keep, "%C9%3F%26%3D%25"},
             Case{"", Slash::Encode, ""},
         }) {
        Chaine out;
        EXPECT_EQ(EInetURL::Encode(out, text, slash), encoded) << text;
    }
    const Chaine zero(std::string_view("a\0b", 3));
    Chaine out;
    EXPECT_EQ(EInetURL::Encode(out, zero, Slash::Encode), "a%00b");
}

TEST(EInetURL, DecodingReadsPairsOfLettersOrDigits) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    for (const auto& [text, decoded] : {
             Case{"%41%4a", "AJ"},
             Case{"100%", "100"},
             Case{"%%41", "A"},
             Case{"%4_", "4_"},
             Case{"%4", "4"},
             Case{"a%20b", "a b"},
             Case{"%4G", "\x04"},
             Case{"%c9t\xE9", "\xC9t\xE9"},
         }) {
        Chaine out;
        EXPECT_EQ(EInetURL::Decode(out, text), decoded) << text;
    }
    // G4 reads as no hexadecimal digit at all: a NUL byte, which a text may hold.
    Chaine out;
    EXPECT_EQ(EInetURL::Decode(out, "x%G4y"), Chaine(std::string_view("x\0y", 3)));
    // The result may be the text itself.
    Chaine same = "%41b";
    EXPECT_EQ(EInetURL::Decode(same, same), "Ab");
}

TEST(EInetURL, ParsingCutsTheTextIntoItsParts) {
    struct Case {
        const char* text;
        const char* parts;  // scheme | host | port | user | password | path | query | fragment
    };
    for (const auto& [text, parts] : {
             Case{"http://us%20r:p%40ss@h:8080/a/b?x=1#f",
                  "http | h | 8080 | us r | p@ss | /a/b | x=1 | f"},
             Case{"http://h", "http | h | 0 |  |  | / |  | "},
             Case{"http://h:8080", "http | h | 8080 |  |  | / |  | "},
             Case{"http://h/a%20b?q#", "http | h | 0 |  |  | /a b | q | "},
             Case{"C:\\data\\a.xml", "file | C: | 0 |  |  | /data/a.xml |  | "},
             Case{"file:///C:/a%20b/c.xml", "file |  | 0 |  |  | /C:/a b/c.xml |  | "},
             Case{"file://server/share/a.xml", "file | server | 0 |  |  | /share/a.xml |  | "},
             Case{"host:8080/x", "host |  | 0 |  |  | 8080/x |  | "},
             Case{":x", " |  | 0 |  |  | x |  | "},
             Case{"/only/path?q=1", " |  | 0 |  |  | /only/path | q=1 | "},
             Case{"//www.h.com:21/", " | www.h.com | 21 |  |  | / |  | "},
             Case{"ftp://u@h/", "ftp | h | 0 | u |  | / |  | "},
             Case{"", " |  | 0 |  |  |  |  | "},
         }) {
        EXPECT_EQ(Parts(EInetURL(Chaine(text))), parts) << text;
    }
}

TEST(EInetURL, ParsingReplacesEverythingAndAcceptsMessageIds) {
    EInetURL url("http://u:p@h:81/a?b#c");
    url.Parse("x");
    EXPECT_EQ(Parts(url), " |  | 0 |  |  | x |  | ");
    url.Clear();
    EXPECT_EQ(Parts(url), " |  | 0 |  |  |  |  | ");
    EXPECT_EQ(Parts(EInetURL(static_cast<const char*>(nullptr))), Parts(EInetURL()));
}

TEST(EInetURL, TheSchemeIsGuessedFromThePortOrTheHost) {
    struct Case {
        const char* host;
        uint16_t port;
        const char* path;
        const char* scheme;
        uint16_t defaultPort;
    };
    for (const auto& [host, port, path, scheme, defaultPort] : {
             Case{"h", 80, "", "http", 80},
             Case{"ftp.h", 80, "", "http", 21},
             Case{"www.h", 21, "", "ftp", 80},
             Case{"", 0, "", "", 80},
             Case{"", 0, "/a", "file", 0},
             Case{"D:", 0, "/a", "file", 0},
             Case{"WWW.h", 0, "", "http", 80},
             Case{"Ftp.h", 0, "", "ftp", 21},
             Case{"h", 0, "", "http", 80},
         }) {
        EInetURL url;
        url.SetHost(host, Split::None, Form::Plain).SetPath(path, Split::None, Form::Plain);
        url.SetPort(port);
        Chaine guessed;
        EXPECT_EQ(url.GetScheme(guessed, EInetURL::Guess::Yes), scheme) << host << ":" << port;
        url.SetPort(0);
        EXPECT_EQ(url.GetPort(EInetURL::DefaultPort::Yes), defaultPort) << host;
    }
    for (const auto& [text, port] : {std::pair{"http://h/", 80},
                                     {"ftp://h/", 21},
                                     {"https://h/", 0},
                                     {"HTTP://h:8080/", 8080}}) {
        EXPECT_EQ(EInetURL(text).GetPort(EInetURL::DefaultPort::Yes), port) << text;
    }
    EXPECT_TRUE(EInetURL("C:\\a.xml").IsFile());
    EXPECT_TRUE(EInetURL("FILE:///C:/a").IsFile());
    EXPECT_FALSE(EInetURL("http://C:/").IsFile());
}

TEST(EInetURL, FormattingLeavesDefaultPortsOut) {
    struct Case {
        const char* text;
        const char* formatted;
    };
    for (const auto& [text, formatted] : {
             Case{"http://h:80/x", "http://h/x"},
             Case{"http://h:8080", "http://h:8080/"},
             Case{"ftp://h:21/", "ftp://h/"},
             Case{"ftp://h:80/", "ftp://h:80/"},
             Case{"//h:21/a", "ftp://h/a"},
             Case{"http://u:p@h/a?x=1#f", "http://u:p@h/a?x=1#f"},
             Case{"http://u@h/", "http://u@h/"},
             Case{"http://h/a%20b?c%3Dd", "http://h/a%20b?c%3Dd"},
             Case{"C:\\data\\a b.xml", "file://C:/data/a b.xml"},
             Case{"host:8080/x", "host:8080/x"},
             Case{"http:", ""},
             Case{"http://", "http:/"},
             Case{"", ""},
         }) {
        EXPECT_EQ(Formatted(EInetURL(text)), formatted) << text;
    }
    EXPECT_EQ(Formatted(EInetURL("http://u:p@h:81/a"), EInetURL::Credentials::Omitted),
              "http://h:81/a");
}

TEST(EInetURL, AHostAloneFormatsWithTheGuessedScheme) {
    struct Case {
        const char* host;
        const char* formatted;
    };
    for (const auto& [host, formatted] : {
             Case{"www.h.com", "http://www.h.com/"},
             Case{"ftp.h.com", "ftp://ftp.h.com/"},
         }) {
        EInetURL url;
        url.SetHost(host, Split::None, Form::Plain).SetPath("/", Split::None, Form::Plain);
        EXPECT_EQ(Formatted(url), formatted);
    }
    // Without "//" a name is a path, and a path alone is a file.
    EXPECT_EQ(Formatted(EInetURL("www.h.com/a")), "file:www.h.com/a");
}

TEST(EInetURL, TheShortFormDropsASchemeThatTheHostImplies) {
    struct Case {
        const char* text;
        const char* formatted;
    };
    for (const auto& [text, formatted] : {
             Case{"http://h/a", "//h/a"},
             Case{"ftp://ftp.h/", "//ftp.h/"},
             Case{"ftp://h/", "ftp://h/"},
             Case{"//ftp.h/", "ftp://ftp.h/"},
             Case{"//h/", "//h/"},
         }) {
        Chaine out;
        EXPECT_EQ(EInetURL(text).Format(out, EInetURL::SchemeForm::Short,
                                        EInetURL::Credentials::Included),
                  formatted)
            << text;
    }
}

TEST(EInetURL, TheFullPathOfAFileIsALocalPath) {
    struct Case {
        const char* text;
        EInetURL::PathForm form;
        const char* path;
    };
    for (const auto& [text, form, path] : {
             Case{"file:///C:/a%20b/c.xml", EInetURL::PathForm::LocalFile, "C:\\a b\\c.xml"},
             Case{"C:\\data\\a.xml", EInetURL::PathForm::LocalFile, "C:\\data\\a.xml"},
             Case{"file://server/share/a%25.xml", EInetURL::PathForm::LocalFile,
                  "server\\share\\a%.xml"},
             Case{"file:///C:/a%20b/c.xml", EInetURL::PathForm::Url, "/C:/a%20b/c.xml"},
             Case{"http://h/a%20b?x=1#f", EInetURL::PathForm::LocalFile, "/a%20b?x=1#f"},
             Case{"http://h/a#f", EInetURL::PathForm::Url, "/a#f"},
         }) {
        Chaine out;
        EXPECT_EQ(EInetURL(text).GetFullPath(out, form), path) << text;
    }
}

TEST(EInetURL, SettersEncodeWhatIsPlainAndSplitWhereAsked) {
    EInetURL url;
    url.SetHost("a b:8%30", Split::AtSeparator, Form::Encoded);
    url.SetUser("u s:p:w", Split::AtSeparator, Form::Plain);
    url.SetPath("/a b?c d#e/f", Split::AtSeparator, Form::Plain);
    EXPECT_EQ(Formatted(url), "http://u%20s:p%3Aw@a b/a%20b?c%20d#e%2Ff");

    url.SetHost("h:99999", Split::AtSeparator, Form::Plain);
    EXPECT_EQ(url.GetPort(EInetURL::DefaultPort::No), 99999 % 65536);
    url.SetHost("h:1", Split::None, Form::Plain);
    EXPECT_EQ(Parts(url), " | h:1 | 34463 | u s | p:w | /a b | c d | e/f");

    url.SetPath("/x#y", Split::AtSeparator, Form::Plain).SetQuery("q#r", Split::None, Form::Plain);
    EXPECT_EQ(Parts(url), " | h:1 | 34463 | u s | p:w | /x | q#r | y");
    url.SetQuery("k=v#z", Split::AtSeparator, Form::Encoded).SetUser("v", Split::None, Form::Plain);
    EXPECT_EQ(Parts(url), " | h:1 | 34463 | v | p:w | /x | k=v | z");
}

TEST(EInetURL, QueryParametersKeepTheLastValueOfAKey) {
    FDictionnaryNoCase<Chaine> parameters;
    parameters.Set("stale", "x");
    EInetURL("http://h/?a=1&B=2&b=%33&c&=e&d=x=y").GetQueryParameters(parameters);
    std::vector<std::string> pairs;
    for (const auto& [key, value] : parameters) {
        pairs.push_back(std::string(key.View()) + "=" + std::string(value.View()));
    }
    EXPECT_THAT(pairs, testing::ElementsAre("=e", "a=1", "B=3", "c=", "d=x=y"));

    EInetURL("http://h/").GetQueryParameters(parameters);
    EXPECT_TRUE(parameters.IsEmpty());
}

TEST(EInetURL, EqualityIgnoresCaseAndEncodingButNotParameterValues) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    for (const auto& [a, b, equal] : {
             Case{"http://H/A", "http://h/a", true},
             Case{"http://h/?a=B", "http://h/?a=b", false},
             Case{"http://h/?a=1&b=2", "http://h/?b=2&a=1", false},
             Case{"http://h/", "http://h:80/", true},
             Case{"http://h/", "//h/", true},
             Case{"http://h/", "ftp://h/", false},
             Case{"http://h/a%20b", "http://h/a b", true},
             Case{"http://h/", "http://h:8080/", false},
             Case{"http://u@h/", "http://h/", false},
             Case{"http://u:p@h/", "http://u:P@h/", true},
             Case{"http://h/#f", "http://h/", false},
             Case{"http://h/", "http://g/", false},
             Case{"", "", true},
             Case{"", "http://h/", false},
         }) {
        EXPECT_EQ(EInetURL(a) == EInetURL(b), equal) << a << " == " << b;
        EXPECT_EQ(EInetURL(b) == EInetURL(a), equal) << b << " == " << a;
    }
    EInetURL portOnly;
    portOnly.SetPort(8080);
    EXPECT_EQ(portOnly, EInetURL());
}

// A password without a user keeps its '@', or the password would run into the host name.
TEST(EInetURL, APasswordWithoutAUserStaysApartFromTheHost) {
    const EInetURL url("http://:secret@h/");
    EXPECT_EQ(Formatted(url), "http://:secret@h/");
    EXPECT_EQ(EInetURL(Formatted(url)), url);
}

// A query on a URL without a path still belongs to the request's target.
TEST(EInetURL, AQueryWithoutAPathIsKept) {
    EInetURL url;
    url.SetHost("h", Split::None, Form::Plain).SetQuery("a=1", Split::None, Form::Encoded);
    EXPECT_EQ(Formatted(url), "http://h/?a=1");
    EXPECT_EQ(Formatted(EInetURL("?a=1")), "file:?a=1");
}

TEST(EInetURL, CopiesAreIndependentValues) {
    EInetURL original("http://h/a");
    const EInetURL copy = original;
    original.SetPath("/b", Split::None, Form::Plain);
    EXPECT_EQ(Formatted(copy), "http://h/a");
    EXPECT_EQ(Formatted(original), "http://h/b");
}

}  // namespace
