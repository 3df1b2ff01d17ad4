// The maps whose keys are texts.
#pragma once

#include "Corvane/containers/FSortedMap.h"
#include "Corvane/text/Chaine.h"

// In the order of insertion; letter case counts.
template <class V>
class FNamedArray : public FAssociative<Chaine, V> {};

// In the order of the bytes.
template <class V>
class FDictionnary : public FSortedMap<Chaine, V> {
public:
    int Compare(const Chaine& a, const Chaine& b) const override { return a.Compare(b); }
};

// Letter case does not count, and an entry keeps the spelling that created it.
template <class V>
class FDictionnaryNoCase : public FDictionnary<V> {
public:
    int Compare(const Chaine& a, const Chaine& b) const override { return a.CompareNoCase(b); }
};
