#pragma once

// Whether the desktop asks programs to keep still: its "reduce animations" accessibility setting.
// Read when a moving picture starts; a change shows the next time one starts.
class MotionPreference {
public:
    virtual ~MotionPreference() = default;

    virtual bool reducesMotion() = 0;
};
