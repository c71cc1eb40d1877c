#pragma once

#include "Pictures/PictureLimits.h"
#include "Pictures/PictureWire.h"
#include "Platform/ChildProcess.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <sys/types.h>

#include <chrono>
#include <string>

namespace Pictures {

// One picture helper process (dodazevuvPictureHelper, a Platform::
// ChildProcess) and the exchange of a picture with it: the request and the
// picture's bytes are written to the helper, and its answer is read back
// within a deadline and checked against the request (its id, a size
// within the limits, exactly the size the request comes out at for the
// size the picture declares, exactly that many pixel bytes) before a pixel
// of it is kept. No picture byte is parsed in this process.
//
// A decoder's lane keeps one for as long as its helper answers well;
// decodeOnce() starts one for a single picture. While a picture is
// exchanged, SIGPIPE is blocked on the calling thread: a write to a helper
// that ended fails instead of ending the program.
class PictureHelperProcess
{
public:
    struct Answer
    {
        Common::PictureCheck check = Common::PictureCheck::Unreadable;
        // The pixels, for a decode that succeeded.
        QImage image;
        // The size the picture declares, where the helper read its header
        // (also for a picture refused for its size).
        QSize declared;
    };

    static constexpr std::chrono::milliseconds kDefaultDeadline {10000};

    // The helper program of every helper whose user names none: the one set
    // here (the tests' build), else dodazevuvPictureHelper beside this
    // program.
    static void setProgram(const std::string& path);
    static std::string program();
    // How long a picture may take, from its request written to its answer
    // read, wherever its user names no other: the one set here (the program
    // sets its setting at start), else kDefaultDeadline.
    static void setDeadline(std::chrono::milliseconds deadline);
    static std::chrono::milliseconds deadline();

    // Starts the helper `program`; false when it could not be started.
    bool start(const std::string& program);
    bool running() const { return m_child.running(); }
    // Whether the running helper has ended on its own (it is reaped by
    // kill()).
    bool hasEnded() const { return m_child.hasEnded(); }
    pid_t pid() const { return m_child.pid(); }

    // Hands the picture to the helper (the request's byte count is the
    // bytes') and reads its answer into `answer`, within `deadline` of now.
    // False when the helper failed (the deadline passed, it ended or
    // crashed, its answer was malformed or not the request's: Unreadable)
    // or its pixels found no memory here (NoMemory): it must be killed
    // then before another picture is handed to it. A picture it refused is
    // an answer (true, with the refusal's check).
    bool exchange(PictureWire::Request request, const QByteArray& bytes, std::chrono::milliseconds deadline,
                  Answer& answer);

    // Kills the helper (SIGKILL), reaps it and closes its pipes; how it
    // ended.
    Platform::ChildProcess::End kill();

    // One picture decoded at its own size by a helper started for it
    // (program()), within deadline(); the helper is killed and reaped
    // before this returns, whatever it answered. Unavailable when no helper
    // could be started. Blocks its caller up to the deadline.
    static Answer decodeOnce(const QByteArray& bytes);

private:
    Platform::ChildProcess m_child;
};

} // namespace Pictures
