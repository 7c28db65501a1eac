#include "App/HotKeyManager.h"

HotKeyManager::HotKeyManager(GlobalHotKeys& hotKeys, QObject* parent) : QObject(parent), m_hotKeys(hotKeys)
{
    connect(&m_hotKeys, &GlobalHotKeys::pressed, this, [this](HotKeyId id) {
        if (id.signature != signature) {
            return;
        }
        // The press comes from the event loop, after the key event is done with. The action runs
        // now, while the keyboard taken at the press is still held for it: a launcher that captures
        // the keyboard takes that hold over.
        if (m_action) {
            m_action();
        }
    });
}

HotKeyManager::~HotKeyManager()
{
    m_hotKeys.unregisterAll(signature);
}

KeyChord HotKeyManager::chord(AppSettings::HotKeyChoice choice)
{
    switch (choice) {
    case AppSettings::HotKeyChoice::commandSpace:
        return {MacKeyCode::space, MacModifier::command};
    case AppSettings::HotKeyChoice::optionSpace:
        return {MacKeyCode::space, MacModifier::option};
    case AppSettings::HotKeyChoice::controlSpace:
        return {MacKeyCode::space, MacModifier::control};
    }
    return {MacKeyCode::space, MacModifier::command};
}

bool HotKeyManager::registerHotKey(AppSettings::HotKeyChoice choice, std::function<void()> action)
{
    m_hotKeys.unregisterAll(signature);
    m_action = std::move(action);
    m_lastError = m_hotKeys.registerHotKey(HotKeyId{signature, 1}, chord(choice));
    return !m_lastError.has_value();
}
