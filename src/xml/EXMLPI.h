// The processing instructions that an element carries.
#pragma once

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"

struct EXMLPI {
    Chaine target;
    Chaine data;
};

using EXMLPIList = PTableau<EXMLPI>;
