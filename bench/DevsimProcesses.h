#pragma once

#include <QProcess>

#include <memory>
#include <string>
#include <vector>

// devsim programs a bench runs beside the kiosk, each on the arguments of
// one line (`demofile --devices`, DemoDevices); ended when destroyed.
class DevsimProcesses
{
public:
    DevsimProcesses() = default;
    ~DevsimProcesses();
    DevsimProcesses(const DevsimProcesses&) = delete;
    DevsimProcesses& operator=(const DevsimProcesses&) = delete;

    // Starts devsim on `arguments` and waits (at most 10 s) until it says
    // where it serves; false with `error` set when it did not.
    bool start(const std::vector<std::string>& arguments, std::string& error);

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
