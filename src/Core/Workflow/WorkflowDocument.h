#pragma once

#include "Models/WorkflowDefinition.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

// The JSON form of one command, shared by the command files and the shared command files.
// Reading is strict: a missing required key, a value of the wrong type or an unknown step kind
// throws JsonReadError; unknown keys are ignored; the version is left to validation.
namespace WorkflowDocument {

WorkflowDefinition decode(const QJsonValue& value);
// Parses and decodes whole bytes; throws JsonReadError on anything that is not a command document.
WorkflowDefinition decode(const QByteArray& bytes);

// Every key is written, except "globalShortcut" and "importApprovedDigest" when absent (never null).
QJsonObject encode(const WorkflowDefinition& definition);
QByteArray encodedBytes(const WorkflowDefinition& definition);

} // namespace WorkflowDocument
