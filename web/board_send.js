// "Send to the board": when the page is served by a Pondix board (its site answers /api/), the
// Replays panel sends the last or the best kept game there. The player's name is asked once and
// kept, with the player's key (32 random bytes, made at the first send), in this browser's
// storage for the site; the board keeps only the key's hash.

const NAME_KEY = "pondix.board-name";
const PLAYER_KEY = "pondix.board-key";

const $ = (id) => document.getElementById(id);

function playerKey(storage) {
  let key = storage.getItem(PLAYER_KEY);
  if (!/^[0-9a-f]{64}$/.test(key || "")) {
    const bytes = crypto.getRandomValues(new Uint8Array(32));
    key = Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
    storage.setItem(PLAYER_KEY, key);
  }
  return key;
}

// The board's answer to a send, in words for the player: { text, url } on success, or throws an
// Error with the board's own sentence.
export async function sendGame(api, bytes, name, key) {
  const form = new FormData();
  form.append("replay", new Blob([bytes], { type: "application/octet-stream" }), "game.replay");
  form.append("name", name);
  let response;
  try {
    response = await fetch(new URL("games", api), {
      method: "POST",
      headers: { Authorization: "Bearer " + key },
      body: form,
    });
  } catch (error) {
    throw new Error("The board cannot be reached: " + error.message);
  }
  let answer = null;
  try {
    answer = await response.json();
  } catch (e) { /* not the board's JSON */ }
  if (!response.ok || !answer) {
    const words = answer && answer.error ? answer.error : "it did not answer as a board does";
    throw new Error(`The board refused the game (${response.status}): ${words}`);
  }
  const again = response.status === 200 ? " (it was sent before)" : "";
  return {
    text: `${answer.name}'s game is number ${answer.rank} on the board${again}: ` +
      `score ${answer.score}, energy ${answer.energy}.`,
    url: new URL(answer.url, api).href,
  };
}

// Shows the board's part of the Replays panel when this site is a board.
export async function setUpBoard({ keptBytes, messageBox, storage = localStorage }) {
  const api = new URL("/api/", location.href);
  try {
    const response = await fetch(api, { headers: { Accept: "application/json" } });
    const about = response.ok ? await response.json() : null;
    if (!about || about.board !== "pondix-board") return;
  } catch (e) {
    return;  // served by a plain web server: no board
  }
  $("board").hidden = false;
  $("board-top").href = new URL("/", location.href).href;
  const answer = $("board-answer");
  const link = $("board-game");
  for (const button of document.querySelectorAll("[data-send]")) {
    button.addEventListener("click", async () => {
      const bytes = keptBytes(button.dataset.send);
      if (!bytes) {
        await messageBox("No such game has been kept yet in this browser.");
        return;
      }
      let name = storage.getItem(NAME_KEY);
      if (!name) {
        name = ((await window.pondixPage.inputBox("Your name on the board (1 to 24 characters):",
          "Send to the board")) || "").trim();
        if (!name) return;
      }
      answer.textContent = "Sending…";
      link.hidden = true;
      try {
        const sent = await sendGame(api, bytes, name, playerKey(storage));
        storage.setItem(NAME_KEY, name);
        answer.textContent = sent.text + " ";
        link.href = sent.url;
        link.hidden = false;
      } catch (error) {
        answer.textContent = error.message;
      }
    });
  }
}
