// The writers of the four lists of the catalogue document.
#pragma once

#include <cstdint>

#include "connector/catalogue/CMibConfig.h"

class EXMLGenElement;

// "products", with "commandcat" after the common attributes.
class CMibProducts : public CMibConfigs {
public:
    CMibProducts(uint32_t command, uint32_t commandcat);
    EXMLGenElement* OpenList(EXMLGenElement* parent) override;

private:
    uint32_t commandcat_;
};

// "users", with "commandcat" and "nuvnotsalesrepspecific" ("1" when bit 0 of the flags is set)
// after the common attributes.
class CMibUsers : public CMibConfigs {
public:
    CMibUsers(uint32_t command, uint32_t commandcat, uint32_t notSalesRepSpecific);
    EXMLGenElement* OpenList(EXMLGenElement* parent) override;

private:
    uint32_t commandcat_;
    uint32_t notSalesRepSpecific_;
};

// "salesreps", with the common attributes alone.
class CMibSalesReps : public CMibConfigs {
public:
    explicit CMibSalesReps(uint32_t command);
    EXMLGenElement* OpenList(EXMLGenElement* parent) override;
};

// "discountgrids", with the common attributes alone.
class CMibDiscountGrids : public CMibConfigs {
public:
    explicit CMibDiscountGrids(uint32_t command);
    EXMLGenElement* OpenList(EXMLGenElement* parent) override;
};
