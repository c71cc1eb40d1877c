#pragma once

#include "Controller/Communications/Discovery/KSDPParser.h"

#include <string>

namespace TRLN_Communications {

// Reads the body of a "_kpa-daz" response: texts, each a length byte (at
// least 1) and that many bytes. The first four are kept by their place (a
// first text, the model name, the unit text, a fourth text); later texts
// are skipped.
class KSDPParserDaz : public KSDPParser
{
public:
    void clear() override;

    const std::string& getFirstText() const;
    const std::string& getModelName() const;
    const std::string& getUnitText() const;
    const std::string& getFourthText() const;

protected:
    int parseBody(const std::uint8_t* data, std::size_t& position, std::size_t end) override;

private:
    std::string firstText_;
    std::string modelName_;
    std::string unitText_;
    std::string fourthText_;
};

} // namespace TRLN_Communications
