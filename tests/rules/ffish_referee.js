// Reads games, one a line: a xiangqi FEN, a tab, and the game's moves in UCI (ranks 1..10),
// blank-separated. Prints a line per game: after the start and after every half-move, ffish's
// result with draws claimed (result(true)), followed by "+" when the side to move is in check.
// A move ffish refuses ends the line with "illegal:<move>".
// Usage: node ffish_referee.js FFISH_DIR < games
'use strict';
globalThis.fetch = undefined;  // or the module tries to fetch its wasm file
const path = require('path');
const ffish = require(path.join(process.argv[2], 'node_modules', 'ffish'));

function judge(line) {
  const [fen, movesText = ''] = line.split('\t');
  const moves = movesText.split(' ').filter((m) => m.length > 0);
  const board = new ffish.Board('xiangqi', fen);
  const verdict = () => board.result(true) + (board.isCheck() ? '+' : '');
  const out = [verdict()];
  for (const move of moves) {
    if (!board.push(move)) {
      out.push('illegal:' + move);
      break;
    }
    out.push(verdict());
  }
  board.delete();
  return out.join(' ');
}

ffish['onRuntimeInitialized'] = () => {
  const input = require('fs').readFileSync(0, 'utf8');
  const lines = input.split('\n').filter((l) => l.length > 0);
  process.stdout.write(lines.map(judge).join('\n') + (lines.length ? '\n' : ''));
};
