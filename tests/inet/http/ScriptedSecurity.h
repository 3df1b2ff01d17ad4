// A stand-in for the system's security packages, which the tests script: while one lives,
// platform::SecurityProvider::System() gives it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Security.h"

namespace support {

// Tokens are texts that say what made them: "<package>:first" for a first token, and
// "<package>:answer:<challenge>" for an answer, the challenge as the package got it (decoded).
class ScriptedSecurity : public platform::SecurityProvider {
public:
    struct Leg {
        std::string package;
        std::string target;
        std::string challenge;  // empty for a first leg
        std::string method;     // empty for a first leg
    };

    ScriptedSecurity();
    ~ScriptedSecurity() override;
    ScriptedSecurity(const ScriptedSecurity&) = delete;
    ScriptedSecurity& operator=(const ScriptedSecurity&) = delete;

    // What the script does.
    bool negotiatesWithProxies = true;
    bool refusesCredentials = false;
    bool makesFirstToken = true;
    bool answersChallenge = true;

    // What it was asked, in order.
    std::vector<std::string> acquired;
    std::vector<Leg> legs;
    // Credentials and contexts alive now.
    int liveObjects = 0;

    bool NegotiatesWithProxies() const override { return negotiatesWithProxies; }
    std::unique_ptr<Credentials> AcquireCredentials(const std::string& package) override;
    bool InitializeContext(Credentials& credentials, std::unique_ptr<Context>& context,
                           const std::string& target, std::span<const uint8_t> challenge,
                           const std::string& method, platform::SecurityToken& token) override;
};

// While it lives, the system has no security packages: System() gives null.
class NoSecurityPackages {
public:
    NoSecurityPackages();
    ~NoSecurityPackages();
    NoSecurityPackages(const NoSecurityPackages&) = delete;
    NoSecurityPackages& operator=(const NoSecurityPackages&) = delete;
};

}  // namespace support
