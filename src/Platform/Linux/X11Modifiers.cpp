/*
 * Translates the application's modifiers into X modifier bits for grabbing, and into keysyms to
 * press for posting. The grab side takes its bits from the masks passed in, so it follows the
 * current keymap, while the posting side names fixed left-hand keys. Nothing is kept between
 * calls.
 */
#include "Platform/Linux/X11Modifiers.h"

#include <X11/keysym.h>

quint16 X11Modifiers::grabMask(MacModifiers modifiers, const X11ModifierMasks& masks)
{
    quint16 mask = 0;
    if (modifiers.testFlag(MacModifier::command)) {
        mask |= masks.super;
    }
    if (modifiers.testFlag(MacModifier::option)) {
        mask |= masks.alt;
    }
    if (modifiers.testFlag(MacModifier::control)) {
        mask |= masks.control;
    }
    if (modifiers.testFlag(MacModifier::shift)) {
        mask |= masks.shift;
    }
    return mask;
}

quint16 X11Modifiers::significantMask(const X11ModifierMasks& masks)
{
    return quint16(masks.shift | masks.control | masks.alt | masks.super);
}

QList<quint16> X11Modifiers::lockVariants(const X11ModifierMasks& masks)
{
    const quint16 locks[] = {masks.lock, masks.numLock, masks.scrollLock};
    QList<quint16> variants{0};
    for (const quint16 lock : locks) {
        if (lock == 0) {
            continue;
        }
        // A copy, because the loop appends to `variants`. With Lock 0x02, Num Lock 0x10 and no
        // Scroll Lock the list grows from 0 to 0, 0x02 and then to 0, 0x02, 0x10, 0x12.
        const QList<quint16> sofar = variants;
        for (const quint16 variant : sofar) {
            const quint16 combined = quint16(variant | lock);
            // Two locks on the same bit would otherwise give the same variant twice.
            if (!variants.contains(combined)) {
                variants.append(combined);
            }
        }
    }
    return variants;
}

QList<quint32> X11Modifiers::postModifierKeysyms(MacModifiers modifiers)
{
    QList<quint32> keysyms;
    if (modifiers.testAnyFlags(MacModifier::command | MacModifier::control)) {
        keysyms.append(XK_Control_L);
    }
    if (modifiers.testFlag(MacModifier::option)) {
        keysyms.append(XK_Alt_L);
    }
    if (modifiers.testFlag(MacModifier::shift)) {
        keysyms.append(XK_Shift_L);
    }
    return keysyms;
}
