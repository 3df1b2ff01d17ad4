/*
 * Queues the mark once, encodes each write behind any bytes still unread, and consumes them after
 * the stream below accepts them.
 */
#include "inet/streams/EInetEncodeFOStream.h"

bool EInetEncodeFOStream::WriteRaw(const void* data, uint32_t size) {
    if (!started_) {
        encoder_.WriteBOM();
        started_ = true;
    }
    encoder_.Encode(static_cast<const char*>(data), size);
    if (!EInetFilterOStream::WriteRaw(encoder_.GetUnread(), encoder_.GetUnreadCount())) {
        return false;
    }
    encoder_.Consume(encoder_.GetUnreadCount());
    return true;
}
