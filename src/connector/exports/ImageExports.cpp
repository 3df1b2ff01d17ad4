// The picture family: the host's files and DIBs become handles that product records refer to.
#include <memory>

#include "connector/exports/Guarded.h"
#include "connector/pictures/CMibImage.h"

namespace {

constexpr NMAImageHandle kNoImage = 0;

// A picture that could not be prepared is destroyed at once, which deletes what it was told to.
NMAImageHandle Publish(std::unique_ptr<CMibImage> image) {
    if (!image->IsPrepared()) return kNoImage;
    return CMibImageTable::Add(std::move(image));
}

}  // namespace

extern "C" {

NMAImageHandle NMA_CALL NMAImageCreateFromFile(NMAContext* context, const char* path,
                                               MibImageType kind, unsigned int flags) {
    return Guarded(FromHandle(context), kNoImage, [&](CNUVMbAPIInfos& infos) {
        const Chaine source(path);
        if (source.IsEmpty()) {
            infos.SetError(Message::SiteBadParameters);
            return kNoImage;
        }
        return Publish(std::make_unique<CMibImage>(source, infos.GetImageBox(kind), flags));
    });
}

NMAImageHandle NMA_CALL NMAImageCreateFromDIB(NMAContext* context, void* dib, const char* name,
                                              MibImageType kind, unsigned int /*flags*/) {
    return Guarded(FromHandle(context), kNoImage, [&](CNUVMbAPIInfos& infos) {
        const Chaine title(name);
        if (dib == nullptr || title.IsEmpty()) {
            infos.SetError(Message::SiteBadParameters);
            return kNoImage;
        }
        return Publish(std::make_unique<CMibImage>(dib, title, infos.GetImageBox(kind)));
    });
}

void NMA_CALL NMAImageFree(NMAImageHandle image) {
    // The picture's destructor deletes its files and throws nothing.
    CMibImageTable::Take(image).reset();
}

}  // extern "C"
