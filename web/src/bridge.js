// The only code that talks to the host: the window injects one frozen IPC object at document start.
export function invoke_command(name, args = {}) {
  return window.__TQ_IPC__.invoke(name, args);
}
