// QR codes of invitation links (ISO/IEC 18004 model 2, byte mode, level L, versions 1 to 8).
export { qrCodeSvg, symboleQr, svgSymbole, texteTropLongPourQr, TAILLE_QR_DEFAUT, ZONE_CALME, type SymboleQr } from './svg';
export { OCTETS_MAX_QR, VERSIONS_QR, choisirVersion } from './versions';
export { MOT_FORMAT_L_MASQUE0, motFormat, motVersion } from './matrice';
