#pragma once

#include "Services/WorkflowStore.h"
#include "Support/CommandFixtures.h"

#include <QFile>

// Stores one command in a data folder and counts the starter commands as installed, so that the
// program's command list holds this command alone. False when either could not be written.
inline bool storeOnlyCommand(const QString& dataFolder, const QString& id, const QString& name,
                             const QList<WorkflowStep>& steps, const QStringList& keywords = {})
{
    WorkflowDefinition command = makeCommand(id, name, steps);
    command.keywords = keywords;
    if (WorkflowStore(dataFolder).add(command) != std::nullopt) {
        return false;
    }
    QFile marker(dataFolder + QStringLiteral("/Workflows/.initial-commands-v1"));
    return marker.open(QIODevice::WriteOnly);
}
