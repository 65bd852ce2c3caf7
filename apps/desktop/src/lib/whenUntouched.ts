/**
 * Runs `then` with what `opening` answered (undefined when it failed) once it has ended, unless the
 * user pressed a key or the pointer meanwhile: a place they moved to themselves is not taken from them.
 */
export function whenUntouched<T>(opening: Promise<T>, then: (answer: T | undefined) => void): void {
  let touched = false;
  const touch = () => {
    touched = true;
  };
  window.addEventListener('keydown', touch, true);
  window.addEventListener('pointerdown', touch, true);
  void opening
    .catch(() => undefined)
    .then((answer) => {
      window.removeEventListener('keydown', touch, true);
      window.removeEventListener('pointerdown', touch, true);
      // After the page has drawn what opened.
      if (!touched) setTimeout(() => then(answer));
    });
}
