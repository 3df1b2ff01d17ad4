#pragma once

#include "Corvane/containers/FSortedMap.h"
#include "Corvane/process/EInitInfos.h"

// Clean-ups by name. Each module has one, which EInitInfos::Register fills. It takes no lock.
class EInitObjectMap : public FSortedMap<EInitObjectID, EInitInfos> {
public:
    EInitObjectMap() = default;
    EInitObjectMap(const EInitObjectMap&) = delete;
    EInitObjectMap& operator=(const EInitObjectMap&) = delete;
    // Runs EInitInfos::kDelete unless that is done.
    ~EInitObjectMap() override;

    // False, and nothing added, when the name is there already.
    bool Register(const EInitInfos& entry);

    // Calls every callback, each before those it depends on and otherwise by descending name; true
    // when all returned true. A code runs once and never after a higher one: asked again, the
    // answer is whether it was the last to run.
    bool Run(int code);

private:
    void Place(const EInitObjectID& name);

    PTableau<EInitObjectID> order_;
    int lastCode_ = 0;
};
