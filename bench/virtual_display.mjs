// A virtual X display per program.
import { spawn } from 'node:child_process';

// A virtual display of its own, so no window's drawing depends on another's (no window manager
// stacks them). Resolves once the server has chosen its number.
export function startDisplay() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    detached: true, stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve({ server, display: `:${text.trim()}` });
    });
    server.once('exit', (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
}

