#pragma once

// Why a pinned icon download failed. Carries no text: the icon fetcher decides what the user sees.
enum class PinnedHTTPLoadError {
    blockedDestination,
    tooManyRedirects,
    tooLarge,
    malformedResponse,
    unsupportedEncoding,
    connectionFailed,
    timedOut,
    cancelled,
};
