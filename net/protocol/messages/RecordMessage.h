#pragma once
// A message object: a reference-counted copy of one payload record, its fields reachable under the
// record's own names. Created with one reference for the receiver, which releases it when done.
#include "engine/core/Ref.h"

template <typename Derived, typename Record>
class RecordMessage : public engine::Ref, public Record {
public:
    using RecordType = Record;

    static Derived* createWithNoAutoRelease(const Record& record) {
        auto* object = new Derived();
        object->initWithStruct(record);
        return object;
    }

    bool initWithStruct(const Record& record) {
        static_cast<Record&>(*this) = record;
        return true;
    }

    const Record& record() const { return *this; }

protected:
    RecordMessage() : Record() {}
};
