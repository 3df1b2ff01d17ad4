// The identity of the shop that every request carries.
#pragma once

#include "Corvane/text/Chaine.h"

class CMibSite {
public:
    CMibSite(const Chaine& name, const Chaine& password) : name_(name), password_(password) {}
    CMibSite(const CMibSite&) = default;
    CMibSite& operator=(const CMibSite&) = default;
    virtual ~CMibSite() = default;

    const Chaine& GetName() const { return name_; }
    const Chaine& GetPassword() const { return password_; }

private:
    Chaine name_;
    Chaine password_;
};
