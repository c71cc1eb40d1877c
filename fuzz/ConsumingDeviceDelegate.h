/*
 * Each record reported to the delegate passes through one callback, which reads the fields common
 * to all records first and then uses dynamic casts to reach those of its kind. The bytes go into a
 * running sum whose value means nothing; reading them while the callback runs is the point. A
 * separate counter tells the caller how many records arrived.
 */
#pragma once

#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/ReceiveData/AlbumArtReceiveData.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/ReceiveData/SjInputReceiveData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A device delegate that reads every byte of every record it is handed, so
// that a record pointing at freed or foreign memory shows under the address
// sanitizer at the moment it is reported.
class ConsumingDeviceDelegate : public TRLN_Communications::IDeviceDelegate
{
public:
    // The record must not be null. It is only borrowed: no pointer into it outlives the call.
    void messageReceived(TRLN_Communications::ReceiveData* data) override
    {
        using namespace TRLN_Communications;
        ++m_count;
        read(data->address);
        read(data->modelName);
        // The pointer form of the cast gives null for another kind of record, so a plain record
        // passes through all these tests without an exception.
        if (const auto* normal = dynamic_cast<const NormalReceiveData*>(data))
            read(normal->text);
        // A negative size cast to size_t would become huge, so a null image or a size of zero or
        // less is read as zero bytes.
        if (const auto* art = dynamic_cast<const AlbumArtReceiveData*>(data))
            read(art->imageData, art->imageData && art->imageSize > 0 ? static_cast<std::size_t>(art->imageSize) : 0);
        if (const auto* list = dynamic_cast<const ListInfoReceiveData*>(data)) {
            read(list->title);
            for (const ListInfoItem& item : list->items) {
                read(item.text);
                read(item.thumbnail);
            }
        }
        if (const auto* play = dynamic_cast<const PlayInfoReceiveData*>(data)) {
            // The list holds pointers because a list of strings would copy them, and the loop
            // would then read the copies.
            for (const std::string* text : {&play->repeatText, &play->shuffleText, &play->sourceText, &play->extraText,
                                            &play->titleText, &play->subtitleText, &play->timeText})
                read(*text);
        }
        if (const auto* inputs = dynamic_cast<const SjInputReceiveData*>(data)) {
            read(inputs->current);
            for (const std::string& id : inputs->ids)
                read(id);
        }
    }

    std::size_t count() const { return m_count; }

private:
    void read(const std::string& text) { read(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }
    void read(const std::uint8_t* bytes, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            m_sum = m_sum + bytes[i];
    }

    std::size_t m_count = 0;
    // Being volatile, the sum must really be stored on each step, so the compiler cannot drop the
    // reads that feed it. Being unsigned, it may wrap.
    volatile std::uint32_t m_sum = 0;
};
