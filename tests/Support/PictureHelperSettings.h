#pragma once

// The picture helper program and deadline of this process, as a test sets
// them for the decoders made meanwhile, and restored when it ends. A
// decoder takes both when it is made: the picture cache makes its own with
// the first picture it is asked for.

#include "Pictures/Exchange/PictureHelperProcess.h"

#include <chrono>
#include <string>

class PictureHelperSettings
{
public:
    // A deadline of 0 is the process's default.
    explicit PictureHelperSettings(const std::string& program,
                                   std::chrono::milliseconds deadline = std::chrono::milliseconds(0))
        : m_program(Pictures::PictureHelperProcess::program()),
          m_deadline(Pictures::PictureHelperProcess::deadline())
    {
        Pictures::PictureHelperProcess::setProgram(program);
        Pictures::PictureHelperProcess::setDeadline(deadline);
    }
    ~PictureHelperSettings()
    {
        Pictures::PictureHelperProcess::setProgram(m_program);
        Pictures::PictureHelperProcess::setDeadline(m_deadline);
    }
    PictureHelperSettings(const PictureHelperSettings&) = delete;
    PictureHelperSettings& operator=(const PictureHelperSettings&) = delete;

private:
    const std::string m_program;
    const std::chrono::milliseconds m_deadline;
};
