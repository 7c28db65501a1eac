// The one unit of the targets that build the shared precompiled headers.
