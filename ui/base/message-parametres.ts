// The settings screen's message line. The settings features of every floor (identity, images,
// examples, backup and restore) report their result in it.
import { signal } from '@preact/signals';

export const messageParametres = signal('');
