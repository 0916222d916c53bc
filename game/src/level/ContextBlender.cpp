#include "level/ContextBlender.h"

namespace {
BasicLink* createContextBlender() {
    return new ContextBlender;
}
} // namespace

RuntimeClass ContextBlender::classRecord(u"ContextBlender", &Context::classRecord, createContextBlender);
