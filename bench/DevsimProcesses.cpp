/*
 * Runs devsim child processes for a bench: start() adds one to the owned list and blocks until its
 * first output, and destruction ends them in turn.
 */
#include "DevsimProcesses.h"

#include <QStringList>

DevsimProcesses::~DevsimProcesses()
{
    for (const auto& simulator : m_processes) {
        simulator->terminate();
        if (!simulator->waitForFinished(5000))
            simulator->kill();
        simulator->waitForFinished(5000);
    }
}

bool DevsimProcesses::start(const std::vector<std::string>& arguments, std::string& error)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // Stored before the launch, so the destructor also ends one that stays silent.
    m_processes.push_back(std::make_unique<QProcess>());
    QProcess& simulator = *m_processes.back();
    // Only stderr is forwarded; the wait below needs stdout readable here.
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(QStringLiteral(DEVSIM_EXECUTABLE), list);
    // devsim says where it serves once it does.
    if (!simulator.waitForReadyRead(10000)) {
        error = "devsim did not start: " + list.join(QLatin1Char(' ')).toStdString();
        return false;
    }
    return true;
}
