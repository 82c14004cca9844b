// Whether a draft's JSON text differs from that of the value it was copied from, kept up to date at
// the cost of what changed. Pure.
//
// An object's JSON text is its keys' texts in key order and a list's is its items' texts, and JSON
// text parses one way only. So with the same keys in the same order, the texts are equal exactly when
// each key's texts are; lists of equal length compare item by item and lists of unequal length
// always differ. An edit of one item then costs one item's comparison, whatever the list's length.

const text_of = (value) => JSON.stringify(value) ?? "null";

// Keys as JSON writes them: a key holding undefined is left out.
const written_keys = (object) => Object.keys(object).filter((key) => object[key] !== undefined);

const is_record = (value) => value !== null && typeof value === "object" && !Array.isArray(value);

// The common case, pairs of texts, without writing either out.
function same_item(a, b) {
  if (typeof a === "string" && typeof b === "string") return a === b;
  if (is_record(a) && is_record(b)) {
    const keys = Object.keys(a);
    const other = Object.keys(b);
    if (keys.length === other.length && keys.every((key, i) => key === other[i] &&
        typeof a[key] === "string" && typeof b[key] === "string")) {
      return keys.every((key) => a[key] === b[key]);
    }
  }
  return text_of(a) === text_of(b);
}

const same_keys = (a, b) => a.length === b.length && a.every((key, i) => key === b[i]);

// A tracker for one draft. `update(original, draft, change)` returns whether the draft is dirty:
//   change undefined         anything may have changed: compare all;
//   change null              nothing changed;
//   { key }                  only the value under `key` changed;
//   { key, item }            only item `item` of the list under `key` changed, in place.
// A draft or original other than the last one compared is always compared in full.
export function draft_diff() {
  let original;
  let draft;
  let dirty = false;
  let by_key = false;             // both are records with the same written keys in the same order
  let original_texts = new Map(); // key → the original's text, written once per original
  const differing = new Set();    // keys whose texts differ
  const differing_items = new Map(); // key of two lists of equal length → positions that differ

  const original_text = (key) => {
    if (!original_texts.has(key)) original_texts.set(key, text_of(original[key]));
    return original_texts.get(key);
  };

  function compare_key(key) {
    const [mine, theirs] = [draft[key], original[key]];
    let differs;
    differing_items.delete(key);
    if (Array.isArray(mine) && Array.isArray(theirs)) {
      differs = mine.length !== theirs.length;
      if (!differs) {
        const items = new Set();
        for (let i = 0; i < mine.length; i += 1) if (!same_item(mine[i], theirs[i])) items.add(i);
        differing_items.set(key, items);
        differs = items.size > 0;
      }
    } else {
      differs = text_of(mine) !== original_text(key);
    }
    if (differs) differing.add(key);
    else differing.delete(key);
  }

  function compare_all() {
    differing.clear();
    differing_items.clear();
    by_key = is_record(original) && is_record(draft) && same_keys(written_keys(original), written_keys(draft));
    if (!by_key) return text_of(draft) !== text_of(original);
    for (const key of written_keys(draft)) compare_key(key);
    return differing.size > 0;
  }

  function compare_item(key, item) {
    const items = differing_items.get(key);
    if (items === undefined) {
      // Lists of unequal length differ whatever their items hold.
      if (!(Array.isArray(draft[key]) && Array.isArray(original[key]))) compare_key(key);
      return;
    }
    if (same_item(draft[key][item], original[key][item])) items.delete(item);
    else items.add(item);
    if (items.size > 0) differing.add(key);
    else differing.delete(key);
  }

  return {
    update(next_original, next_draft, change) {
      if (next_original !== original) original_texts = new Map();
      const same_pair = next_original === original && next_draft === draft;
      original = next_original;
      draft = next_draft;
      if (change === null && same_pair) return dirty;
      const targeted = same_pair && change !== undefined && change !== null && by_key &&
        Object.hasOwn(original, change.key) && draft[change.key] !== undefined;
      if (!targeted) {
        dirty = compare_all();
      } else {
        if (change.item === undefined) compare_key(change.key);
        else compare_item(change.key, change.item);
        dirty = differing.size > 0;
      }
      return dirty;
    },
  };
}
