/*
 * Splits a body into length-prefixed texts and stores the first four by position.
 * KSDPParser::parse calls clear before parseBody, so a text missing from the body reads as empty,
 * while a failure partway leaves the earlier texts set.
 */
#include "Controller/Communications/Discovery/KSDPParserDaz.h"

#include <array>

namespace TRLN_Communications {

void KSDPParserDaz::clear()
{
    KSDPParser::clear();
    firstText_.clear();
    modelName_.clear();
    unitText_.clear();
    fourthText_.clear();
}

const std::string& KSDPParserDaz::getFirstText() const
{
    return firstText_;
}

const std::string& KSDPParserDaz::getModelName() const
{
    return modelName_;
}

const std::string& KSDPParserDaz::getUnitText() const
{
    return unitText_;
}

const std::string& KSDPParserDaz::getFourthText() const
{
    return fourthText_;
}

int KSDPParserDaz::parseBody(const std::uint8_t* data, std::size_t& position, std::size_t end)
{
    const std::array<std::string*, 4> slots{&firstText_, &modelName_, &unitText_, &fourthText_};
    for (std::size_t index = 0; position < end; ++index) {
        const std::size_t length = data[position];
        // Since position is below end, the subtraction cannot wrap. With position 41 and end 45, a
        // length of 3 fits and 4 fails. Texts after the fourth are checked too.
        if (length == 0 || length > end - position - 1)
            return kFailure;
        if (index < slots.size())
            slots[index]->assign(reinterpret_cast<const char*>(data + position + 1), length);
        position += length + 1;
    }
    return kSuccess;
}

} // namespace TRLN_Communications
