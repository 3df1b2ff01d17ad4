#include "Corvane/containers/EInitObjectMap.h"

#include <exception>

#include "Corvane/process/ModuleLife.h"
#include "platform/Scanning.h"

namespace {

[[gnu::init_priority(kInitObjectMapPriority)]] EInitObjectMap moduleMap;

}  // namespace

bool EInitInfos::Register() const {
    return moduleMap.Register(*this);
}

EInitObjectMap::~EInitObjectMap() {
    try {
        Run(EInitInfos::kDelete);
    } catch (const std::exception&) {
        // Without memory for their order, the objects are better left than destroyed at random.
    }
}

bool EInitObjectMap::Register(const EInitInfos& entry) {
    if (Contains(entry.name)) return false;
    Set(entry.name, entry);
    return true;
}

bool EInitObjectMap::Run(int code) {
    if (lastCode_ >= code) return lastCode_ == code;
    lastCode_ = code;

    for (uint32_t i = 0; i < Count(); ++i) Place(GetKeyAt(i));

    bool succeeded = true;
    for (uint32_t i = order_.Count(); i-- > 0;) {
        const EInitInfos& entry = Get(order_[i]);
        succeeded &= entry.callback(code, entry.object);
    }
    return succeeded;
}

void EInitObjectMap::Place(const EInitObjectID& name) {
    if (!Contains(name)) return;
    EInitInfos& entry = Get(name);
    if (entry.flags & EInitInfos::kPlaced) return;
    entry.flags |= EInitInfos::kPlaced;  // Before its dependencies, so that a cycle ends.

    for (std::string_view rest = entry.dependencies ? entry.dependencies : ""; !rest.empty();) {
        Place(EInitObjectID(TakeField(rest, ';')));
    }
    order_.Add(name);
}
