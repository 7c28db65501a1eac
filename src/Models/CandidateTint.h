#pragma once

// The colour roles of badges, kind chips and file-type badges. Only the theme turns a role into
// a light and a dark colour; everything else speaks in roles.
enum class CandidateTint { blue, orange, sky, green, red, slate, teal, gold, coral };
