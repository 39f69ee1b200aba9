import { render } from 'preact';
import { Application } from './shell/Application';
import './shell/styles.css';

const racine = document.getElementById('root');
if (racine) render(<Application />, racine);
