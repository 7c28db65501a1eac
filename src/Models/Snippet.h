/*
 * Defines a saved text as a plain value whose equality covers every field, timestamps included.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

// A saved piece of text.
struct Snippet {
    QUuid id;
    QString name;
    QString keyword;
    QString body;
    QStringList tags;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const Snippet&) const = default;
};
