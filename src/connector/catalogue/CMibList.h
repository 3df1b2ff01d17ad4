// Numbered entries of a record (categories, prices, discount columns and values), written in
// ascending number order.
#pragma once

#include <cstdint>

#include "Corvane/containers/FSortedMap.h"

class EXMLGenElement;

template <class T>
class CMibList {
public:
    CMibList() = default;
    CMibList(const CMibList&) = default;
    CMibList& operator=(const CMibList&) = default;
    virtual ~CMibList() = default;

    // Sets, or replaces, entry `number`.
    void SetAt(uint32_t number, const T& entry) { entries_.Set(number, entry); }
    const FSortedMap<uint32_t, T>& GetEntries() const { return entries_; }
    bool IsEmpty() const { return entries_.IsEmpty(); }

protected:
    FSortedMap<uint32_t, T>& Entries() { return entries_; }

private:
    FSortedMap<uint32_t, T> entries_;
};
