import { test } from "node:test";
import assert from "node:assert/strict";
import {
  normalize_process_name, normalize_accepted_word, add_process_name, add_accepted_word_to,
  running_process_rows,
} from "../src/editors_lists.js";

test("normalize_process_name", () => {
  const cases = [
    ["Chrome", "chrome.exe"], ["  Notepad.EXE ", "notepad.exe"], ["my.tool", "my.tool"],
    ["", ""], [" \t\n", ""], [null, ""], ["ÄPFEL", "äpfel.exe"], [".", "."],
  ];
  for (const [text, expected] of cases) assert.equal(normalize_process_name(text), expected, String(text));
  assert.equal(normalize_accepted_word("  Hello "), "hello");
});

test("adding a process stores the normalised name once and sorts the list", () => {
  const list = ["zsh.exe", "Bash.exe", "code"];
  assert.equal(add_process_name(list, " Chrome "), true);
  assert.deepEqual(list, ["Bash.exe", "chrome.exe", "code", "zsh.exe"]);
  for (const again of ["CHROME", "chrome.exe ", "bash", "code"]) assert.equal(add_process_name(list, again), false, again);
  assert.equal(add_process_name(list, "   "), false);
  assert.deepEqual(list, ["Bash.exe", "chrome.exe", "code", "zsh.exe"]);
});

test("wordforms are appended normalised, never sorted", () => {
  const words = ["Zeta"];
  assert.equal(add_accepted_word_to(words, " Alpha "), true);
  assert.equal(add_accepted_word_to(words, "zeta"), false);
  assert.equal(add_accepted_word_to(words, " "), false);
  assert.deepEqual(words, ["Zeta", "alpha"]);
});

test("running-process rows: normalised names, name+path filter, added marks, cap", () => {
  const processes = [
    { name: "bash", path: "/usr/bin/bash" }, { name: "", path: "/x" }, { name: "Code", path: null },
    { path: "/nameless" }, { name: "zsh", path: "/usr/BIN/zsh" },
  ];
  assert.deepEqual(running_process_rows(processes, "", ["BASH.exe"]), [
    { name: "bash.exe", path: "/usr/bin/bash", added: true },
    { name: "code.exe", path: "", added: false },
    { name: "zsh.exe", path: "/usr/BIN/zsh", added: false },
  ]);
  assert.deepEqual(running_process_rows(processes, "exe /usr/bin/z", []).map((row) => row.name), ["zsh.exe"]);
  const many = Array.from({ length: 130 }, (_, i) => ({ name: `p${String(i).padStart(3, "0")}`, path: null }));
  const rows = running_process_rows(many, "", []);
  assert.equal(rows.length, 120);
  assert.equal(rows[119].name, "p119.exe");
});
