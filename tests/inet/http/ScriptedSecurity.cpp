#include "ScriptedSecurity.h"

#include <gtest/gtest.h>

namespace support {
namespace {

// What System() gives: the script, none at all, or the system's own.
enum class Stand { System, Script, Nothing };
Stand stand = Stand::System;
ScriptedSecurity* script = nullptr;

class Counted {
public:
    explicit Counted(int& live) : live_(live) { ++live_; }
    ~Counted() { --live_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    int& live_;
};

struct ScriptedCredentials : platform::SecurityProvider::Credentials, Counted {
    ScriptedCredentials(int& live, std::string name) : Counted(live), package(std::move(name)) {}
    std::string package;
};

struct ScriptedContext : platform::SecurityProvider::Context, Counted {
    using Counted::Counted;
    // As a real package's, a context that has answered its challenge takes no other.
    bool answered = false;
};

}  // namespace

ScriptedSecurity::ScriptedSecurity() {
    script = this;
    stand = Stand::Script;
}

ScriptedSecurity::~ScriptedSecurity() {
    EXPECT_EQ(liveObjects, 0) << "credentials or contexts outlived their session";
    script = nullptr;
    stand = Stand::System;
}

std::unique_ptr<platform::SecurityProvider::Credentials> ScriptedSecurity::AcquireCredentials(
    const std::string& package) {
    acquired.push_back(package);
    if (refusesCredentials) return nullptr;
    return std::make_unique<ScriptedCredentials>(liveObjects, package);
}

bool ScriptedSecurity::InitializeContext(
    Credentials& credentials, std::unique_ptr<Context>& context, const std::string& target,
    std::span<const uint8_t> challenge, const std::string& method, platform::SecurityToken& token) {
    const std::string& package = static_cast<ScriptedCredentials&>(credentials).package;
    const bool first = !context;
    if (first) context = std::make_unique<ScriptedContext>(liveObjects);
    const std::string challengeText(challenge.begin(), challenge.end());
    legs.push_back({package, target, first ? "" : challengeText, first ? "" : method});

    auto& exchange = static_cast<ScriptedContext&>(*context);
    std::string text;
    if (first && makesFirstToken) text = package + ":first";
    if (!first && answersChallenge && !exchange.answered) {
        text = package + ":answer:" + challengeText;
    }
    if (!first) exchange.answered = true;
    token.assign(text.begin(), text.end());
    return !token.empty();
}

NoSecurityPackages::NoSecurityPackages() {
    stand = Stand::Nothing;
}

NoSecurityPackages::~NoSecurityPackages() {
    stand = Stand::System;
}

}  // namespace support

extern "C" {

platform::SecurityProvider* __real__ZN8platform16SecurityProvider6SystemEv();

platform::SecurityProvider* __wrap__ZN8platform16SecurityProvider6SystemEv() {
    switch (support::stand) {
        case support::Stand::Script: return support::script;
        case support::Stand::Nothing: return nullptr;
        case support::Stand::System: break;
    }
    return __real__ZN8platform16SecurityProvider6SystemEv();
}
}
