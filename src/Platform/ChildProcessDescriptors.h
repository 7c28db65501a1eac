#pragma once

class QProcess;

// What a program this one starts inherits of its open files: the standard input, output and error
// (descriptors 0 to 2) and nothing else. A descriptor of ours left to a started program can be
// written to, read from or kept open by it long after we have closed our end.
namespace ChildProcessDescriptors {

// Makes `process` leave every descriptor from 3 up behind when it starts its program: they are
// marked close-on-exec in the child just before its exec, so QProcess's own report of a failed
// start still reaches it, and the new program begins with 0 to 2 alone.
void keepStandardOnly(QProcess& process);

// The same, in a child between fork and exec: async-signal-safe.
void markInheritedCloseOnExec();

} // namespace ChildProcessDescriptors
